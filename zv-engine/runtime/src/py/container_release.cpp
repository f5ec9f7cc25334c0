// Releasing nested containers without recursion. Freeing a container frees
// its elements, and an element that was the last reference to another
// container would free that one from inside the first destructor, and so on
// down: a deep nesting would exhaust the stack. Instead, a destructor moves
// its elements into a local worklist, and every element that is the last
// reference to a container gives up its own elements to the worklist before
// it is released, so each container is freed empty, one at a time.
#include <zv/py/value.hpp>

#include <type_traits>
#include <utility>
#include <vector>

namespace zv {

namespace container_release {

// Whether releasing v frees a container that still holds elements.
bool frees_filled_container(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::List:
        case ValueKind::Set: return v.payload()->refs == 1 && !v.list_cell().items.empty();
        case ValueKind::Tuple: return v.payload()->refs == 1 && !v.tuple_cell().items.empty();
        case ValueKind::Dict: return v.payload()->refs == 1 && !v.dict_cell().items.empty();
        default: return false;
    }
}

void move_into(std::vector<RuntimeValue>& items, std::vector<RuntimeValue>& worklist) {
    for (RuntimeValue& item : items) worklist.push_back(std::move(item));
    items.clear();
}

void move_into(std::vector<std::pair<RuntimeValue, RuntimeValue>>& items, std::vector<RuntimeValue>& worklist) {
    for (auto& [key, value] : items) {
        worklist.push_back(std::move(key));
        worklist.push_back(std::move(value));
    }
    items.clear();
}

// Moves the elements of the container that v alone refers to into the worklist.
void take_elements(const RuntimeValue& v, std::vector<RuntimeValue>& worklist) {
    switch (v.kind()) {
        case ValueKind::List:
        case ValueKind::Set: move_into(v.list_cell().items, worklist); break;
        // No one else sees the tuple any more, so emptying it changes nothing visible.
        case ValueKind::Tuple: move_into(static_cast<TupleCell*>(v.payload())->items, worklist); break;
        case ValueKind::Dict: move_into(v.dict_cell().items, worklist); break;
        default: break;
    }
}

void release_one_at_a_time(std::vector<RuntimeValue> worklist) {
    while (!worklist.empty()) {
        RuntimeValue last = std::move(worklist.back());
        worklist.pop_back();
        if (frees_filled_container(last)) take_elements(last, worklist);
        // `last` is released here; a container it frees is empty by now.
    }
}

bool any_frees_filled_container(const std::vector<RuntimeValue>& items) {
    for (const RuntimeValue& item : items)
        if (frees_filled_container(item)) return true;
    return false;
}

bool any_frees_filled_container(const std::vector<std::pair<RuntimeValue, RuntimeValue>>& items) {
    for (const auto& [key, value] : items)
        if (frees_filled_container(key) || frees_filled_container(value)) return true;
    return false;
}

// Flat containers (the common case) are released by the vector as usual.
template <class Items>
void release_elements(Items& items) {
    if (!any_frees_filled_container(items)) return;
    if constexpr (std::is_same_v<Items, std::vector<RuntimeValue>>) {
        release_one_at_a_time(std::move(items));  // takes the buffer, no copy
    } else {
        std::vector<RuntimeValue> worklist;
        worklist.reserve(2 * items.size());
        move_into(items, worklist);
        release_one_at_a_time(std::move(worklist));
    }
}

}  // namespace container_release

ListCell::~ListCell() { container_release::release_elements(items); }

TupleCell::~TupleCell() { container_release::release_elements(items); }

DictCell::~DictCell() { container_release::release_elements(items); }

}  // namespace zv
