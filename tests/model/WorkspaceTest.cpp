/*
 * Checks the state a new Workspace starts with, and that a MarkerRange keeps its position within
 * its maximum. Other code can count on these values before a file has been loaded.
 */
#include "model/Workspace.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(Workspace, StartUpValues)
{
    const Workspace ws;
    for (const Image* image : {&ws.bmpHeight, &ws.bmpRelief, &ws.bmpDisplay}) {
        ASSERT_EQ(image->width(), 257);
        ASSERT_EQ(image->height(), 257);
        EXPECT_EQ(*image, Image(257, 257)); // every byte 0
    }
    EXPECT_EQ(ws.Header, TTerrainHeader{});
    EXPECT_EQ(ws.ptLineStart, (Point{128, 256}));
    EXPECT_EQ(ws.ptLineEnd, (Point{128, 128}));
    EXPECT_EQ(ws.ptMarker, (Point{128, 256}));
    for (std::uint8_t s : ws.Samples)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(ws.SampleCount, 0);
    EXPECT_EQ(ws.ReliefFactor, 0.0f);
    EXPECT_FALSE(ws.Dragging);
    EXPECT_EQ(ws.DragButton, MouseButton::Left);
    EXPECT_EQ(ws.Marker, (MarkerRange{0, 128}));
}

TEST(MarkerRange, LoweringTheMaximumClampsThePosition)
{
    MarkerRange marker{100, 128};
    marker.SetMax(40);
    EXPECT_EQ(marker, (MarkerRange{40, 40}));
    // Raising the maximum does not bring back the earlier position of 100; the clamped 40 stays.
    marker.SetMax(300);
    EXPECT_EQ(marker, (MarkerRange{40, 300}));
}
