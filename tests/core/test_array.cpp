/*
 * Checks the numeric array type: how shapes arise from the constructors, how shapes broadcast
 * against each other, and what elementwise arithmetic, reshaping, even spacing and sums give.
 * Expected arrays are compared with exact equality, so most inputs are numbers that binary
 * floating point holds exactly. Shapes that do not fit must raise std::invalid_argument.
 */
#include "core/array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace kc = kavitar::core;

namespace {

TEST(Array, Shapes) {
    struct Case {
        const char *name;
        kc::Array array;
        kc::Shape shape;
    };
    // Parentheses around one number make an array without dimensions, while braces make a sequence
    // of length one; the two shapes, {} and {1}, are not equal.
    const Case cases[] = {
        {"number", kc::Array(2.5), {}},
        {"sequence", kc::Array{1.0, 2.0, 3.0}, {3}},
        {"sequence of one", kc::Array{1.0}, {1}},
        {"empty", kc::Array{}, {0}},
        {"rows", kc::Array{{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}}, {3, 2}},
        {"column", kc::Array(kc::Shape{2, 1}, {1.0, 2.0}), {2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.array.shape(), c.shape);
        EXPECT_EQ(c.array.size(), kc::shape_size(c.shape));
    }
    // A 2 by 2 shape needs four values and gets three.
    EXPECT_THROW(kc::Array(kc::Shape{2, 2}, {1.0, 2.0, 3.0}), std::invalid_argument);
    // Rows of unequal length are refused. The extra parentheses keep the macro from splitting its
    // argument at the commas inside the braces.
    EXPECT_THROW((kc::Array{{1.0, 2.0}, {3.0}}), std::invalid_argument);
}

TEST(Array, BroadcastShapes) {
    struct Case {
        kc::Shape a, b, out;
    };
    // Shapes are aligned from the right and a missing or 1 dimension stretches: {2, 1} with {3} is
    // read as {2, 1} with {1, 3} and gives {2, 3}. A 1 against 0 becomes 0.
    const Case cases[] = {
        {{}, {}, {}},         {{}, {3}, {3}},           {{1}, {3}, {3}}, {{2, 1}, {3}, {2, 3}},
        {{2, 3}, {}, {2, 3}}, {{2, 1}, {1, 3}, {2, 3}}, {{0}, {1}, {0}}, {{2, 3}, {2, 3}, {2, 3}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kc::broadcast_shapes(c.a, c.b), c.out);
        EXPECT_EQ(kc::broadcast_shapes(c.b, c.a), c.out);
    }
    EXPECT_THROW(kc::broadcast_shapes({2}, {3}), std::invalid_argument);
    // The last dimensions meet first, so 3 stands against 2 and the equal leading 2 does not help.
    EXPECT_THROW(kc::broadcast_shapes({2, 3}, {2}), std::invalid_argument);
}

TEST(Array, ElementwiseWithBroadcasting) {
    const kc::Array column(kc::Shape{2, 1}, {10.0, 20.0});
    const kc::Array row{1.0, 2.0, 3.0};
    EXPECT_EQ(column + row, (kc::Array{{11.0, 12.0, 13.0}, {21.0, 22.0, 23.0}}));
    EXPECT_EQ(row * kc::Array(2.0), (kc::Array{2.0, 4.0, 6.0}));
    EXPECT_EQ(kc::Array(1.0) / kc::Array(4.0), kc::Array(0.25));
    EXPECT_EQ(-row, (kc::Array{-1.0, -2.0, -3.0}));

    // The first element is (10 + 1) * 0.5 - 1 = 4.5 and the last (20 + 3) * 0.5 - 2 = 9.5, with
    // all four arguments stretched to {2, 3}.
    const auto four = kc::zip(column, row, kc::Array(0.5), kc::Array(kc::Shape{2, 1}, {1.0, 2.0}),
                              [](double a, double b, double c, double d) { return (a + b) * c - d; });
    EXPECT_EQ(four, (kc::Array{{4.5, 5.0, 5.5}, {8.5, 9.0, 9.5}}));

    const kc::KeyArray keys = kc::map(row, [](double x) { return x > 1.5 ? std::string("big") : "small"; });
    EXPECT_EQ(keys, (kc::KeyArray{"small", "big", "big"}));
}

TEST(Array, BroadcastToAndReshape) {
    EXPECT_EQ(kc::broadcast_to(kc::Array(7.0), {2}), (kc::Array{7.0, 7.0}));
    EXPECT_EQ(kc::broadcast_to(kc::Array{1.0, 2.0}, {2, 2}), (kc::Array{{1.0, 2.0}, {1.0, 2.0}}));
    EXPECT_THROW(kc::broadcast_to(kc::Array{1.0, 2.0}, {3}), std::invalid_argument);
    // The target shape is binding: broadcast_shapes would join {2} and {1} into {2}, but an array
    // of two cannot shrink to one.
    EXPECT_THROW(kc::broadcast_to(kc::Array{1.0, 2.0}, {1}), std::invalid_argument);

    const kc::Array grid{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
    EXPECT_EQ(grid.flattened(), (kc::Array{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
    // Values keep their row by row order, so the new rows are 1 2, 3 4 and 5 6, and row 2 starts
    // with 5.
    EXPECT_EQ(grid.reshaped({3, 2})(2, 0), 5.0);
    EXPECT_THROW(grid.reshaped({4}), std::invalid_argument);
    EXPECT_EQ(kc::Array(3.0).at_least_1d().shape(), kc::Shape{1});
    EXPECT_EQ(kc::Array(3.0).item(), 3.0);
    EXPECT_THROW(grid.item(), std::invalid_argument);
}

TEST(Array, EvenlySpacedValues) {
    EXPECT_EQ(kc::linspace(0.0, 1.0, 5), (kc::Array{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(kc::linspace(2.0, 7.0, 1), (kc::Array{2.0}));
    EXPECT_TRUE(kc::linspace(2.0, 7.0, 0).empty());
    EXPECT_EQ(kc::linspace(3.0, 3.0, 3), (kc::Array{3.0, 3.0, 3.0}));
    // Both ends exact even where the steps do not add up to the span.
    const kc::Array grid = kc::linspace(0.1, 0.7, 201);
    EXPECT_EQ(grid[0], 0.1);
    EXPECT_EQ(grid[200], 0.7);
    // Exact equality ties the inner points to index times step plus start, in this order of
    // operations.
    EXPECT_EQ(grid[100], 100.0 * ((0.7 - 0.1) / 200.0) + 0.1);
    // The span is a subnormal number; its half is still representable, so the middle point must
    // not collapse to zero.
    const kc::Array tiny = kc::linspace(0.0, 1e-320, 3);
    EXPECT_GT(tiny[1], 0.0);
    EXPECT_EQ(tiny[2], 1e-320);
}

TEST(Array, Sums) {
    const kc::Array grid{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
    EXPECT_EQ(kc::sum(grid), 21.0);
    // Axis 0 adds down the columns, 1 + 4 = 5; axis 1 adds along the rows, 1 + 2 + 3 = 6.
    EXPECT_EQ(kc::sum(grid, 0), (kc::Array{5.0, 7.0, 9.0}));
    EXPECT_EQ(kc::sum(grid, 1), (kc::Array{6.0, 15.0}));
    EXPECT_EQ(kc::sum(kc::Array{}), 0.0);
    // Summing along an axis is refused for a sequence, even though axis 0 exists in it.
    EXPECT_THROW(kc::sum(kc::Array{1.0}, 0), std::invalid_argument);
}

} // namespace
