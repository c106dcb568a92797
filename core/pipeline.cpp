#include "core/pipeline.h"

#include "core/atmosphere.h"
#include "core/errors.h"
#include "core/hydraulics.h"

#include <cmath>
#include <numbers>

namespace kavitar::core {

Pipeline::Pipeline(std::span<const PipeSegment> segments) {
    seg_.reserve(segments.size());
    for (const PipeSegment &s : segments) {
        Segment p;
        p.length = s.length;
        p.roughness = s.roughness;
        p.rel_roughness = s.roughness / s.diameter;
        p.zeta_fittings = zeta_sum(s.fittings);
        // A count that is not a number would pass as "not negative" and make every loss NaN.
        for (const auto &[id, count] : s.fittings)
            check(std::isfinite(count), "fitting_count_negative");
        p.zeta_extra = s.zeta_extra;
        p.zeta_sum = p.zeta_fittings + p.zeta_extra;
        p.diameter_m = s.diameter / 1000.0;
        // velocity() divides the flow by this very expression.
        p.area = (std::numbers::pi * (p.diameter_m * p.diameter_m)) / 4.0;
        seg_.push_back(p);
    }
}

void Pipeline::at(double q_m3s, double nu_m2s, std::vector<SegmentLoss> &out) const {
    const std::size_t n = seg_.size();
    out.resize(n);
    re_.clear();
    rr_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Segment &s = seg_[i];
        SegmentLoss &o = out[i];
        o.velocity = q_m3s / s.area;
        o.velocity_head = (o.velocity * o.velocity) / (2.0 * G0);
        o.reynolds = (o.velocity * s.diameter_m) / nu_m2s;
        o.regime = regime_key(o.reynolds);
        o.friction_factor = 0.0;
        if (o.reynolds > 0.0 && o.reynolds < RE_LAMINAR) {
            o.friction_factor = 64.0 / o.reynolds;
        } else if (o.reynolds >= RE_LAMINAR) {
            re_.push_back(o.reynolds);
            rr_.push_back(s.rel_roughness);
        }
    }
    x_.resize(re_.size());
    colebrook_joint(re_, rr_, x_);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Segment &s = seg_[i];
        SegmentLoss &o = out[i];
        if (o.reynolds >= RE_LAMINAR)
            o.friction_factor = x_[k++];
        o.h_friction = (o.friction_factor * (s.length / s.diameter_m)) * o.velocity_head;
        o.h_local = s.zeta_sum * o.velocity_head;
        o.h_loss = o.h_friction + o.h_local;
    }
}

double Pipeline::loss(double q_m3s, double nu_m2s) const {
    at(q_m3s, nu_m2s, one_);
    double total = one_[0].h_loss;
    for (std::size_t i = 1; i < one_.size(); ++i)
        total += one_[i].h_loss;
    return total;
}

void Pipeline::losses(std::span<const double> q_m3s, double nu_m2s, std::vector<double> &out) const {
    const std::size_t m = q_m3s.size();
    out.assign(m, 0.0);
    // First the Reynolds numbers of the rough elements, segment by segment, for one joint loop; then the
    // same element order again, each element recomputed to the same bits, its friction factor taken in turn.
    re_.clear();
    rr_.clear();
    for (const Segment &s : seg_) {
        for (std::size_t j = 0; j < m; ++j) {
            const double v = q_m3s[j] / s.area;
            const double re = (v * s.diameter_m) / nu_m2s;
            if (re >= RE_LAMINAR) {
                re_.push_back(re);
                rr_.push_back(s.rel_roughness);
            }
        }
    }
    x_.resize(re_.size());
    colebrook_joint(re_, rr_, x_);
    std::size_t k = 0;
    for (std::size_t i = 0; i < seg_.size(); ++i) {
        const Segment &s = seg_[i];
        for (std::size_t j = 0; j < m; ++j) {
            const double v = q_m3s[j] / s.area;
            const double v_head = (v * v) / (2.0 * G0);
            const double re = (v * s.diameter_m) / nu_m2s;
            double lam = 0.0;
            if (re > 0.0 && re < RE_LAMINAR)
                lam = 64.0 / re;
            else if (re >= RE_LAMINAR)
                lam = x_[k++];
            const double h = (lam * (s.length / s.diameter_m)) * v_head + s.zeta_sum * v_head;
            // The segments' losses of one flow are added first to last, as the sum along the segment axis.
            out[j] = i == 0 ? h : out[j] + h;
        }
    }
}

} // namespace kavitar::core
