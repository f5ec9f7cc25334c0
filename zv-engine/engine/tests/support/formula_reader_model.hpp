// Test support for the question reader: a model of relations with reader
// terms and labels, the general case that the built-in model (procedures
// only, empty terms) never reaches.
#pragma once

#include <string_view>

namespace formula_reader_model {

// A model text for the question reader, the only numbered piece of this file. Labels map a phrase
// to a kind and a role, such as "initial speed" to speed and initial. Context phrases give tags
// that relations test: accelerated_motion requires "straight_line" (from "in a line"), and
// kinetic_energy excludes "at_rest". The implied phrase "from rest" states an initial speed of 0
// m/s. The default u of 0 m/s holds unless the "moon" tag is present. uniform_motion has a form
// for each of its three symbols, while the other relations solve only for their lhs. Each residual
// list sums to zero, for example d - v t, and "forms" is empty.
inline constexpr std::string_view model_text = R"json({
  "model": "formula_reader_fixture", "version": "1",
  "kinds": {
    "number": {"unit": "1", "dim": []},
    "length": {"unit": "m", "dim": ["0", "1"]},
    "time": {"unit": "s", "dim": ["0", "0", "1"]},
    "speed": {"unit": "m/s", "dim": ["0", "1", "-1"]},
    "acceleration": {"unit": "m/s^2", "dim": ["0", "1", "-2"]},
    "mass": {"unit": "kg", "dim": ["1"]},
    "energy": {"unit": "J", "dim": ["1", "2", "-2"]},
    "power": {"unit": "W", "dim": ["1", "2", "-3"]}
  },
  "labels": {
    "distance": ["length", "plain"],
    "length": ["length", "plain"],
    "how far": ["length", "plain"],
    "speed": ["speed", "plain"],
    "initial speed": ["speed", "initial"],
    "final speed": ["speed", "final"],
    "energy": ["energy", "plain"],
    "power": ["power", "plain"],
    "rate": ["number", "plain"]
  },
  "terms": {
    "unsupported": ["at an angle", 7],
    "sign": ["Decreasing", "minus"],
    "refine": ["free-fall"],
    "context": [{"phrase": "at rest", "tag": "at_rest"}, {"phrase": "on the moon", "tag": "moon"},
                {"phrase": "in a line", "tag": "straight_line"}],
    "kind_tags": {"mass": "massive", "number": "pure", "unknown": "never"},
    "role_default_tags": ["moon", 5],
    "implied": [{"phrase": "from rest", "kind": "speed", "role": "initial", "value": 0, "unit": "m/s"}]
  },
  "relations": [
    {"key": "uniform_motion", "name": "Uniform motion", "equation": "d = v t", "lhs": "d", "family": "kinematics",
     "dimensions_consistent": true, "examples": ["how far does a car go at 3 m/s in 2 s"],
     "symbols": {"d": {"kind": "length", "desc": "distance travelled"},
                 "v": {"kind": "speed", "desc": "speed of travel"},
                 "t": {"kind": "time", "desc": "elapsed time"}},
     "order": ["d", "v", "t"],
     "forms": {"d": [{"form": {"*": [{"s": "v"}, {"s": "t"}]}, "terms": [], "bounded_terms": []}],
               "v": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}],
               "t": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "v"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "d"}, {"*": [{"n": -1}, {"s": "v"}, {"s": "t"}]}], "residual_bounded": []},
    {"key": "accelerated_motion", "name": "Accelerated motion", "equation": "v = u + a t", "lhs": "v",
     "dimensions_consistent": true, "requires": ["straight_line"],
     "symbols": {"v": {"kind": "speed", "role": "final", "desc": "final speed"},
                 "u": {"kind": "speed", "role": "initial", "desc": "initial speed",
                       "default": {"value": 0, "unit": "m/s", "unless": ["moon"]}},
                 "a": {"kind": "acceleration", "desc": "acceleration"},
                 "t": {"kind": "time", "desc": "elapsed time"}},
     "order": ["v", "u", "a", "t"],
     "forms": {"v": [{"form": {"+": [{"s": "u"}, {"*": [{"s": "a"}, {"s": "t"}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "v"}, {"*": [{"n": -1}, {"s": "u"}]}, {"*": [{"n": -1}, {"s": "a"}, {"s": "t"}]}],
     "residual_bounded": []},
    {"key": "kinetic_energy", "name": "Kinetic energy", "equation": "E = m v^2 / 2", "lhs": "E",
     "dimensions_consistent": true, "excludes": ["at_rest"],
     "symbols": {"E": {"kind": "energy", "desc": "kinetic energy"},
                 "m": {"kind": "mass", "desc": "mass of the body"},
                 "v": {"kind": "speed", "desc": "speed of the body"}},
     "order": ["E", "m", "v"],
     "forms": {"E": [{"form": {"*": [{"n": 0.5}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "E"}, {"*": [{"n": -0.5}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]}], "residual_bounded": []},
    {"key": "two_lengths", "name": "Two lengths", "equation": "L = a + b", "lhs": "L",
     "dimensions_consistent": true,
     "symbols": {"L": {"kind": "length", "desc": "total length"},
                 "a": {"kind": "length", "desc": "first piece"},
                 "b": {"kind": "length", "desc": "other piece"}},
     "order": ["L", "a", "b"],
     "forms": {"L": [{"form": {"+": [{"s": "a"}, {"s": "b"}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "L"}, {"*": [{"n": -1}, {"s": "a"}]}, {"*": [{"n": -1}, {"s": "b"}]}],
     "residual_bounded": []},
    {"key": "growth", "name": "Growth rate", "equation": "r = k", "lhs": "r",
     "dimensions_consistent": true,
     "symbols": {"r": {"kind": "number", "desc": "growth rate"}, "k": {"kind": "number", "desc": "factor"}},
     "order": ["r", "k"],
     "forms": {"r": [{"form": {"s": "k"}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "r"}, {"*": [{"n": -1}, {"s": "k"}]}], "residual_bounded": []}
  ],
  "procedures": [
    {"key": "car_speed", "name": "Car speed from a trip", "method": "distance over time", "primary": "speed",
     "inputs": [{"symbol": "dist", "kind": "number", "meaning": "trip distance in metres"},
                {"symbol": "dur", "kind": "number", "meaning": "trip time in seconds"}],
     "outputs": [{"symbol": "speed", "kind": "number", "meaning": "car speed",
                  "expr": {"*": [{"s": "dist"}, {"^": [{"s": "dur"}, {"n": -1}]}]}}]}
  ],
  "forms": []
})json";

}  // namespace formula_reader_model
