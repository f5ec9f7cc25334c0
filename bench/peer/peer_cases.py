"""The cases of the peer comparison: each pairs a request to `solve` with the
warm scikit-learn call a user would write for the same input, and times the
Python side. Run by run_peer.sh with Debian's /usr/bin/python3."""

import json
import math
import statistics
import sys
import time
import warnings

import numpy as np
from sklearn import metrics
from sklearn.cluster import KMeans
from sklearn.preprocessing import MinMaxScaler, OneHotEncoder, RobustScaler, StandardScaler


def parse(text):
    return json.loads(text)


def case(name, key, inputs, peer):
    return {"name": name, "key": key, "inputs": inputs, "peer": peer}


def regression_metrics(t, p):
    return (metrics.mean_absolute_error(t, p), metrics.mean_squared_error(t, p), metrics.r2_score(t, p),
            metrics.explained_variance_score(t, p), metrics.median_absolute_error(t, p), metrics.max_error(t, p))


def ndcg_in_rank_order(rel, k):
    # The relevances are listed in ranked order: scores that fall along the list.
    scores = np.arange(len(rel), 0, -1)
    return metrics.ndcg_score(np.asarray([rel]), np.asarray([scores]), k=k)


def kmeans_inertia(X, C):
    return KMeans(n_clusters=len(C), init=np.asarray(C), n_init=1).fit(X).inertia_


def roc_auc(t, s):
    return metrics.roc_auc_score(t, s)


def cases():
    X4x2 = "[[1, 10], [2, 20], [3, 40], [5, 30]]"
    Xs = "[[1, 10], [2, 20], [3, 30], [4, 40]]"
    Xr = "[[1], [2], [3], [4], [100]]"
    yt, yp = "[3, -0.5, 2, 7]", "[2.5, 0, 2, 8]"
    pts = "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]]"
    lab = "[0, 0, 1, 1, 1, 1]"
    kx, kc = "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]]", "[[1, 1], [5, 6]]"
    cl_true, cl_pred = "[0, 0, 1, 1, 2, 2]", "[0, 0, 1, 1, 1, 1]"
    y1, y2 = "[0, 1, 2, 2, 1, 0, 2, 1]", "[0, 2, 2, 2, 1, 0, 1, 1]"
    return [
        case("min-max scaler, 4×2", "ml_minmax_scaler", {"X": X4x2},
             lambda X=np.asarray(parse(X4x2), float): MinMaxScaler().fit_transform(X)),
        case("standard scaler, 4×2", "ml_standard_scaler", {"X": Xs},
             lambda X=np.asarray(parse(Xs), float): StandardScaler().fit_transform(X)),
        case("robust scaler, 5×1", "ml_robust_scaler", {"X": Xr},
             lambda X=np.asarray(parse(Xr), float): RobustScaler().fit_transform(X)),
        case("Tweedie deviance, power 1.5", "ml_tweedie_deviance",
             {"power": 1.5, "y_pred": "[0.5, 0.5, 2, 2]", "y_true": "[2, 0, 1, 4]"},
             lambda: metrics.mean_tweedie_deviance([2, 0, 1, 4], [0.5, 0.5, 2, 2], power=1.5)),
        case("regression metrics (6 scores), 4 values", "ml_regression_metrics", {"y_pred": yp, "y_true": yt},
             lambda: regression_metrics(parse(yt), parse(yp))),
        case("MSLE", "ml_mean_squared_log_error", {"y_pred": "[2.5, 5, 4, 8]", "y_true": "[3, 5, 2.5, 7]"},
             lambda: metrics.mean_squared_log_error([3, 5, 2.5, 7], [2.5, 5, 4, 8])),
        case("MAPE", "ml_mape", {"y_pred": "[110, 190, 330]", "y_true": "[100, 200, 300]"},
             lambda: metrics.mean_absolute_percentage_error([100, 200, 300], [110, 190, 330])),
        case("R² (adjusted), 5 values", "ml_adjusted_r2",
             {"p": "1", "y_pred": "[12, 18, 33, 37, 52]", "y_true": "[10, 20, 30, 40, 50]"},
             lambda: metrics.r2_score([10, 20, 30, 40, 50], [12, 18, 33, 37, 52])),
        case("NDCG@6", "ml_ndcg_at_k", {"gain": "linear", "k": "6", "rel": "[3, 2, 3, 0, 1, 2]"},
             lambda: ndcg_in_rank_order([3, 2, 3, 0, 1, 2], 6)),
        case("one-hot encoding, 6 values", "ml_one_hot_encoding", {"categories": "red, green, red, blue, green, red"},
             lambda X=np.asarray([["red"], ["green"], ["red"], ["blue"], ["green"], ["red"]]):
             OneHotEncoder().fit_transform(X)),
        case("ROC AUC, 5 scores", "ml_roc_auc", {"scores": "[0.1, 0.9, 0.8, 0.3, 0.2]", "y_true": "[0, 1, 1, 0, 1]"},
             lambda: roc_auc([0, 1, 1, 0, 1], [0.1, 0.9, 0.8, 0.3, 0.2])),
        case("average precision, 5 scores", "ml_average_precision",
             {"scores": "[0.1, 0.9, 0.8, 0.3, 0.2]", "y_true": "[0, 1, 1, 0, 1]"},
             lambda: metrics.average_precision_score([0, 1, 1, 0, 1], [0.1, 0.9, 0.8, 0.3, 0.2])),
        case("Cohen's kappa, 8 labels", "ml_cohen_kappa", {"weights": "none", "y1": y1, "y2": y2},
             lambda: metrics.cohen_kappa_score(parse(y1), parse(y2))),
        case("balanced accuracy, 8 labels", "ml_balanced_accuracy", {"y_pred": y2, "y_true": y1},
             lambda: metrics.balanced_accuracy_score(parse(y1), parse(y2))),
        case("confusion matrix, 8 labels", "ml_multiclass_confusion_matrix", {"y_pred": y2, "y_true": y1},
             lambda: (metrics.confusion_matrix(parse(y1), parse(y2)), metrics.accuracy_score(parse(y1), parse(y2)))),
        case("log loss (binary), 4 values", "ml_log_loss_binary", {"p": "[0.9, 0.2, 0.7, 0.6]", "y_true": "[1, 0, 1, 1]"},
             lambda: metrics.log_loss([1, 0, 1, 1], [0.9, 0.2, 0.7, 0.6])),
        case("log loss (3 classes), 3 rows", "ml_log_loss_multiclass",
             {"P": "[[0.7, 0.2, 0.1], [0.1, 0.3, 0.6], [0.25, 0.5, 0.25]]", "y_true": "[0, 2, 1]"},
             lambda: metrics.log_loss([0, 2, 1], [[0.7, 0.2, 0.1], [0.1, 0.3, 0.6], [0.25, 0.5, 0.25]],
                                      labels=[0, 1, 2])),
        case("Brier score, 4 values", "ml_brier_score", {"p": "[0.9, 0.2, 0.7, 0.6]", "y_true": "[1, 0, 1, 1]"},
             lambda: metrics.brier_score_loss([1, 0, 1, 1], [0.9, 0.2, 0.7, 0.6])),
        case("hinge loss, 4 scores", "ml_hinge_loss", {"scores": "[2, -0.5, 0.3, 0.8]", "y_true": "[1, -1, 1, -1]"},
             lambda: metrics.hinge_loss([1, -1, 1, -1], [2, -0.5, 0.3, 0.8])),
        case("Hamming loss, 2×3", "ml_hamming_loss", {"Y_pred": "[[1, 0, 0], [0, 1, 0]]", "Y_true": "[[1, 0, 1], [0, 1, 0]]"},
             lambda: metrics.hamming_loss(np.asarray([[1, 0, 1], [0, 1, 0]]), np.asarray([[1, 0, 0], [0, 1, 0]]))),
        case("top-2 accuracy, 4×3", "ml_top_k_accuracy",
             {"S": "[[0.5, 0.2, 0.2001], [0.3, 0.4, 0.2], [0.2, 0.4, 0.3], [0.7, 0.2, 0.1]]", "k": "2",
              "y_true": "[0, 1, 2, 2]"},
             lambda: metrics.top_k_accuracy_score(
                 [0, 1, 2, 2], np.asarray([[0.5, 0.2, 0.2001], [0.3, 0.4, 0.2], [0.2, 0.4, 0.3], [0.7, 0.2, 0.1]]), k=2)),
        case("silhouette, 6 points", "ml_silhouette_score", {"X": pts, "labels": lab},
             lambda X=np.asarray(parse(pts)): metrics.silhouette_score(X, parse(lab))),
        case("Calinski–Harabasz, 6 points", "ml_calinski_harabasz_index", {"X": pts, "labels": lab},
             lambda X=np.asarray(parse(pts)): metrics.calinski_harabasz_score(X, parse(lab))),
        case("Davies–Bouldin, 6 points", "ml_davies_bouldin_index", {"X": pts, "labels": lab},
             lambda X=np.asarray(parse(pts)): metrics.davies_bouldin_score(X, parse(lab))),
        case("adjusted Rand index, 6 labels", "ml_rand_index", {"labels_pred": cl_pred, "labels_true": cl_true},
             lambda: (metrics.rand_score(parse(cl_true), parse(cl_pred)),
                      metrics.adjusted_rand_score(parse(cl_true), parse(cl_pred)),
                      metrics.fowlkes_mallows_score(parse(cl_true), parse(cl_pred)))),
        case("adjusted mutual information, 6 labels", "ml_adjusted_mutual_information",
             {"labels_pred": cl_pred, "labels_true": cl_true, "method": "arithmetic"},
             lambda: metrics.adjusted_mutual_info_score(parse(cl_true), parse(cl_pred))),
        case("normalized mutual information, 6 labels", "ml_normalized_mutual_information",
             {"labels_pred": cl_pred, "labels_true": cl_true, "method": "arithmetic"},
             lambda: metrics.normalized_mutual_info_score(parse(cl_true), parse(cl_pred))),
        case("homogeneity / completeness / V", "ml_homogeneity_completeness_v_measure",
             {"beta": 1.0, "labels_pred": cl_pred, "labels_true": cl_true},
             lambda: metrics.homogeneity_completeness_v_measure(parse(cl_true), parse(cl_pred))),
        case("k-means inertia, 7 points, k = 2", "ml_kmeans", {"C": kc, "X": kx},
             lambda X=np.asarray(parse(kx)), C=parse(kc): kmeans_inertia(X, C)),
    ]


def median_micros(fn, batches=15, batch_seconds=0.02):
    # CPU time of the process (all its threads), as the solve side measures.
    fn()
    calls, start = 0, time.process_time()
    while time.process_time() - start < batch_seconds:
        fn()
        calls += 1
    calls = max(calls, 1)
    per_call = []
    for _ in range(batches):
        start = time.process_time()
        for _ in range(calls):
            fn()
        per_call.append((time.process_time() - start) / calls * 1e6)
    return statistics.median(per_call)


def main():
    mode = sys.argv[1]
    if mode == "requests":
        for c in cases():
            print(json.dumps({"key": c["key"], "inputs": c["inputs"]}, ensure_ascii=False))
    elif mode == "peer":
        warnings.simplefilter("ignore")
        for c in cases():
            print(f"{median_micros(c['peer']):.3f}", flush=True)
    elif mode == "table":
        work, rounds = sys.argv[2], int(sys.argv[3])
        peer_rounds = [[float(x) for x in open(f"{work}/peer.{r}.txt").read().split()] for r in range(1, rounds + 1)]
        peer = [min(values) for values in zip(*peer_rounds)]
        solve_rounds = [[line.split(None, 2) for line in open(f"{work}/solve.{r}.txt").read().splitlines()]
                        for r in range(1, rounds + 1)]
        solve_lines = [min(lines, key=lambda s: float(s[0]) if s[1] == "SOLVED" else math.inf)
                       for lines in zip(*solve_rounds)]
        print("| case | peer µs | solve µs | ratio |")
        print("|---|---:|---:|---:|")
        worst = math.inf
        for c, p, s in zip(cases(), peer, solve_lines):
            if s[1] != "SOLVED":
                print(f"| {c['name']} | {p:.1f} | {s[1]}: {s[2] if len(s) > 2 else ''} | – |")
                worst = 0.0
                continue
            t = float(s[0])
            ratio = p / t
            worst = min(worst, ratio)
            print(f"| {c['name']} | {p:.1f} | {t:.2f} | {ratio:.1f}× |")
        print(f"\nlowest ratio: {worst:.1f}×")
    else:
        raise SystemExit(f"unknown mode {mode}")


if __name__ == "__main__":
    main()
