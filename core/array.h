#pragma once
// A small row-major n-dimensional array for the element-wise calculations over segments, flows and
// temperatures: zero-dimensional (one number), one-dimensional (a sequence) and two-dimensional (segments ×
// flows) shapes, with broadcasting as the hydraulics need it (a dimension of one, or a missing leading
// dimension, stretches to the other operand's).
//
// Element-wise helpers apply one scalar function per element, so an array result carries exactly the bits
// that the scalar path gives for the same element.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavitar::core {

using Shape = std::vector<std::size_t>;

inline std::size_t shape_size(const Shape &shape) {
    std::size_t n = 1;
    for (std::size_t d : shape)
        n *= d;
    return n;
}

inline std::string shape_text(const Shape &shape) {
    std::string text = "(";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i)
            text += ", ";
        text += std::to_string(shape[i]);
    }
    if (shape.size() == 1)
        text += ",";
    return text + ")";
}

template <class T> class NdArray {
public:
    using value_type = T;

    // An empty one-dimensional array.
    NdArray() : shape_{0} {}
    // A zero-dimensional array: one number that still knows it was not a sequence.
    NdArray(T value) : shape_{}, data_{std::move(value)} {} // NOLINT(google-explicit-constructor)
    NdArray(std::initializer_list<T> values) : shape_{values.size()}, data_(values) {}
    // Rows of a two-dimensional array; a one-column literal such as {{1.0}, {2.0}} is ambiguous with the
    // one-dimensional form, so write it with its shape: Array(Shape{2, 1}, {1.0, 2.0}).
    NdArray(std::initializer_list<std::initializer_list<T>> rows) {
        const std::size_t cols = rows.size() ? rows.begin()->size() : 0;
        for (const auto &row : rows) {
            if (row.size() != cols)
                throw std::invalid_argument("array rows of unequal length");
            data_.insert(data_.end(), row.begin(), row.end());
        }
        shape_ = {rows.size(), cols};
    }
    explicit NdArray(std::vector<T> values) : shape_{values.size()}, data_(std::move(values)) {}
    NdArray(Shape shape, std::vector<T> values) : shape_(std::move(shape)), data_(std::move(values)) {
        if (data_.size() != shape_size(shape_))
            throw std::invalid_argument("array data of " + std::to_string(data_.size()) +
                                        " elements does not fit shape " + shape_text(shape_));
    }
    static NdArray filled(Shape shape, const T &value) {
        const std::size_t n = shape_size(shape);
        return NdArray(std::move(shape), std::vector<T>(n, value));
    }

    std::size_t ndim() const noexcept { return shape_.size(); }
    const Shape &shape() const noexcept { return shape_; }
    std::size_t size() const noexcept { return data_.size(); }
    bool empty() const noexcept { return data_.empty(); }

    // Row-major element access.
    T &operator[](std::size_t flat) { return data_[flat]; }
    const T &operator[](std::size_t flat) const { return data_[flat]; }
    T &operator()(std::size_t i, std::size_t j) { return data_[i * shape_.at(1) + j]; }
    const T &operator()(std::size_t i, std::size_t j) const { return data_[i * shape_.at(1) + j]; }

    auto begin() noexcept { return data_.begin(); }
    auto end() noexcept { return data_.end(); }
    auto begin() const noexcept { return data_.begin(); }
    auto end() const noexcept { return data_.end(); }
    const std::vector<T> &values() const noexcept { return data_; }
    std::vector<T> &values() noexcept { return data_; }

    // The single element of an array of one element (any dimension).
    const T &item() const {
        if (data_.size() != 1)
            throw std::invalid_argument("array of shape " + shape_text(shape_) + " is not one element");
        return data_.front();
    }

    // The same elements in another shape of equal size.
    NdArray reshaped(Shape shape) const { return NdArray(std::move(shape), data_); }
    // The elements as a one-dimensional array, in row-major order.
    NdArray flattened() const { return NdArray(data_); }
    // A zero-dimensional array becomes one element of one dimension; others are unchanged.
    NdArray at_least_1d() const { return ndim() == 0 ? reshaped({1}) : *this; }

    friend bool operator==(const NdArray &a, const NdArray &b) = default;

private:
    Shape shape_;
    std::vector<T> data_;
};

using Array = NdArray<double>;
using KeyArray = NdArray<std::string>;

// The common shape of two operands (trailing dimensions aligned; 1 stretches). std::invalid_argument when
// they do not fit.
inline Shape broadcast_shapes(const Shape &a, const Shape &b) {
    const std::size_t n = std::max(a.size(), b.size());
    Shape out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t da = k < n - a.size() ? 1 : a[k - (n - a.size())];
        const std::size_t db = k < n - b.size() ? 1 : b[k - (n - b.size())];
        if (da != db && da != 1 && db != 1)
            throw std::invalid_argument("shapes " + shape_text(a) + " and " + shape_text(b) +
                                        " cannot be broadcast together");
        out[k] = da == 1 ? db : da;
    }
    return out;
}

namespace detail {

// Flat-index steps of an operand inside a broadcast shape: 0 along stretched dimensions.
inline std::vector<std::size_t> broadcast_strides(const Shape &from, const Shape &to) {
    std::vector<std::size_t> strides(to.size(), 0);
    std::size_t step = 1;
    for (std::size_t k = from.size(); k-- > 0;) {
        const std::size_t target = k + (to.size() - from.size());
        strides[target] = from[k] == 1 ? 0 : step;
        step *= from[k];
    }
    return strides;
}

// Calls visit(out_flat, in_flat...) for every element of the broadcast shape, in row-major order.
template <class Visit, class... Shapes>
void for_each_broadcast(const Shape &out, Visit &&visit, const Shapes &...in) {
    const std::size_t total = shape_size(out);
    if (total == 0)
        return;
    const std::vector<std::size_t> strides[] = {broadcast_strides(in, out)...};
    constexpr std::size_t count = sizeof...(Shapes);
    std::size_t offsets[count] = {};
    std::vector<std::size_t> index(out.size(), 0);
    for (std::size_t flat = 0; flat < total; ++flat) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            visit(flat, offsets[I]...);
        }
        (std::make_index_sequence<count>{});
        // Advance the multi-index like an odometer, keeping every operand's offset in step.
        for (std::size_t k = out.size(); k-- > 0;) {
            if (++index[k] < out[k]) {
                for (std::size_t o = 0; o < count; ++o)
                    offsets[o] += strides[o][k];
                break;
            }
            for (std::size_t o = 0; o < count; ++o)
                offsets[o] -= strides[o][k] * (out[k] - 1);
            index[k] = 0;
        }
    }
}

} // namespace detail

// The array stretched to a broadcast-compatible shape (a copy).
template <class T> NdArray<T> broadcast_to(const NdArray<T> &a, const Shape &shape) {
    if (broadcast_shapes(a.shape(), shape) != shape)
        throw std::invalid_argument("shape " + shape_text(a.shape()) + " cannot be broadcast to " +
                                    shape_text(shape));
    std::vector<T> out(shape_size(shape));
    detail::for_each_broadcast(
        shape, [&](std::size_t o, std::size_t i) { out[o] = a[i]; }, a.shape());
    return NdArray<T>(shape, std::move(out));
}

// f applied to every element; the result has the argument's shape.
template <class T, class F> auto map(const NdArray<T> &a, F &&f) {
    using R = std::decay_t<std::invoke_result_t<F &, const T &>>;
    std::vector<R> out;
    out.reserve(a.size());
    for (const T &x : a)
        out.push_back(f(x));
    return NdArray<R>(a.shape(), std::move(out));
}

// f applied element-wise to the operands broadcast to their common shape.
template <class F, class A, class B> auto zip(const NdArray<A> &a, const NdArray<B> &b, F &&f) {
    using R = std::decay_t<std::invoke_result_t<F &, const A &, const B &>>;
    Shape shape = broadcast_shapes(a.shape(), b.shape());
    std::vector<R> out(shape_size(shape));
    detail::for_each_broadcast(
        shape, [&](std::size_t o, std::size_t i, std::size_t j) { out[o] = f(a[i], b[j]); }, a.shape(),
        b.shape());
    return NdArray<R>(std::move(shape), std::move(out));
}

template <class F, class A, class B, class C>
auto zip(const NdArray<A> &a, const NdArray<B> &b, const NdArray<C> &c, F &&f) {
    using R = std::decay_t<std::invoke_result_t<F &, const A &, const B &, const C &>>;
    Shape shape = broadcast_shapes(broadcast_shapes(a.shape(), b.shape()), c.shape());
    std::vector<R> out(shape_size(shape));
    detail::for_each_broadcast(
        shape,
        [&](std::size_t o, std::size_t i, std::size_t j, std::size_t k) { out[o] = f(a[i], b[j], c[k]); },
        a.shape(), b.shape(), c.shape());
    return NdArray<R>(std::move(shape), std::move(out));
}

template <class F, class A, class B, class C, class D>
auto zip(const NdArray<A> &a, const NdArray<B> &b, const NdArray<C> &c, const NdArray<D> &d, F &&f) {
    using R = std::decay_t<std::invoke_result_t<F &, const A &, const B &, const C &, const D &>>;
    Shape shape =
        broadcast_shapes(broadcast_shapes(broadcast_shapes(a.shape(), b.shape()), c.shape()), d.shape());
    std::vector<R> out(shape_size(shape));
    detail::for_each_broadcast(
        shape,
        [&](std::size_t o, std::size_t i, std::size_t j, std::size_t k, std::size_t l) {
            out[o] = f(a[i], b[j], c[k], d[l]);
        },
        a.shape(), b.shape(), c.shape(), d.shape());
    return NdArray<R>(std::move(shape), std::move(out));
}

template <class T, class P> bool any_of(const NdArray<T> &a, P &&pred) {
    return std::any_of(a.begin(), a.end(), pred);
}

template <class T, class P> bool all_of(const NdArray<T> &a, P &&pred) {
    return std::all_of(a.begin(), a.end(), pred);
}

// Element-wise arithmetic with broadcasting (one IEEE operation per element).
inline Array operator+(const Array &a, const Array &b) {
    return zip(a, b, std::plus<>{});
}
inline Array operator-(const Array &a, const Array &b) {
    return zip(a, b, std::minus<>{});
}
inline Array operator*(const Array &a, const Array &b) {
    return zip(a, b, std::multiplies<>{});
}
inline Array operator/(const Array &a, const Array &b) {
    return zip(a, b, std::divides<>{});
}
inline Array operator-(const Array &a) {
    return map(a, std::negate<>{});
}

// n evenly spaced values from start to stop, both ends exact: start + i·((stop − start)/(n − 1)), the last
// value set to stop. One value gives start; none gives an empty array.
inline Array linspace(double start, double stop, std::size_t n) {
    std::vector<double> out(n);
    const double delta = stop - start;
    const double div = n > 1 ? static_cast<double>(n - 1) : 0.0;
    const double step = n > 1 ? delta / div : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double k = static_cast<double>(i);
        // A step that underflows to zero would flatten the grid; scale by the whole span instead.
        out[i] = (step == 0.0 && n > 1 ? (k / div) * delta : k * step) + start;
    }
    if (n > 1)
        out.back() = stop;
    return Array(std::move(out));
}

// Sum of all elements, added one after another in row-major order, starting from the first element (so a
// lone -0.0 keeps its sign); 0.0 for an empty array.
inline double sum(const Array &a) {
    if (a.empty())
        return 0.0;
    return std::accumulate(a.begin() + 1, a.end(), a[0]);
}

// Sums of a two-dimensional array along an axis: axis 0 adds the rows one after another (one result per
// column), axis 1 adds each row's elements from left to right (one result per row); each sum starts from
// its first element.
inline Array sum(const Array &a, int axis) {
    if (a.ndim() != 2 || (axis != 0 && axis != 1))
        throw std::invalid_argument("sum along an axis needs a two-dimensional array and axis 0 or 1");
    const std::size_t rows = a.shape()[0], cols = a.shape()[1];
    if (axis == 0) {
        std::vector<double> out(cols, 0.0);
        for (std::size_t j = 0; rows > 0 && j < cols; ++j)
            out[j] = a(0, j);
        for (std::size_t i = 1; i < rows; ++i)
            for (std::size_t j = 0; j < cols; ++j)
                out[j] += a(i, j);
        return Array(std::move(out));
    }
    std::vector<double> out(rows, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
        if (cols > 0)
            out[i] = a(i, 0);
        for (std::size_t j = 1; j < cols; ++j)
            out[i] += a(i, j);
    }
    return Array(std::move(out));
}

} // namespace kavitar::core
