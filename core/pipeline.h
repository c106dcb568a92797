#pragma once
// The pipeline losses of checked segments on plain numbers, for the calculations that evaluate them many
// times: the constants of the segments are prepared once, then the losses follow at one flow or over a
// grid of flows without the array machinery of pipe_losses. Every value carries the bits pipe_losses gives
// for the same segments and flows: the same formulas in the same order, and the friction factors of one
// evaluation from one joint Colebrook loop over the same elements (one flow: the segments; a grid: every
// segment at every flow).
#include "core/npsh.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kavitar::core {

// One segment at one flow.
struct SegmentLoss {
    double velocity = 0.0;      // m/s
    double velocity_head = 0.0; // m
    double reynolds = 0.0;
    const char *regime = "none"; // one of REGIMES
    double friction_factor = 0.0;
    double h_friction = 0.0; // m
    double h_local = 0.0;    // m
    double h_loss = 0.0;     // m
};

// The friction and local losses of all segments, each added first to last (the order fixes the last bits).
struct LossSums {
    double h_friction = 0.0; // m
    double h_local = 0.0;    // m
};

inline LossSums sum_losses(std::span<const SegmentLoss> loss) {
    LossSums sums{loss[0].h_friction, loss[0].h_local};
    for (std::size_t i = 1; i < loss.size(); ++i) {
        sums.h_friction += loss[i].h_friction;
        sums.h_local += loss[i].h_local;
    }
    return sums;
}

class Pipeline {
public:
    // The flow-independent values of one segment, as pipe_losses computes them.
    struct Segment {
        double length = 0.0;     // m
        double diameter_m = 0.0; // m
        double area = 0.0;       // m², (π·d²)/4
        double roughness = 0.0;  // mm
        double rel_roughness = 0.0;
        double zeta_fittings = 0.0;
        double zeta_extra = 0.0;
        double zeta_sum = 0.0;
    };

    // Segments that passed check_segments. InputError "fitting_unknown" / "fitting_count_negative" for the
    // first segment with bad fittings, exactly as pipe_losses reports them.
    explicit Pipeline(std::span<const PipeSegment> segments);

    const std::vector<Segment> &segments() const noexcept { return seg_; }

    // Every segment at one flow (m³/s) with the kinematic viscosity in m²/s; `out` gets one entry per
    // segment.
    void at(double q_m3s, double nu_m2s, std::vector<SegmentLoss> &out) const;

    // The total loss at one flow: the segments' h_loss added first to last.
    double loss(double q_m3s, double nu_m2s) const;

    // The total loss at each of several flows, out[j] for q_m3s[j], every friction factor from one joint
    // Colebrook loop over all segments at all flows (as pipe_losses over a sequence of flows).
    void losses(std::span<const double> q_m3s, double nu_m2s, std::vector<double> &out) const;

private:
    std::vector<Segment> seg_;
    // Working storage of the Colebrook loop, kept between evaluations of this pipeline only.
    mutable std::vector<double> re_, rr_, x_;
    mutable std::vector<SegmentLoss> one_;
};

} // namespace kavitar::core
