// The session's full-resolution profile: the loaded field read through the units the user chose.
#include "Session.h"

#include "model/Elevation.h"
#include "profile/MarkerPosition.h"
#include "profile/TrueProfileSampling.h"

namespace velmora {

// Terrain units: a Terragen file's BaseHeight + s x HeightScale / 65536 (ALTW signed); a format
// in its own units its values; any other the height its level reads in the Z readout.
HeightScale Session::ProfileHeightScale() const
{
    if (units_ == Units::Metres) {
        const MetresScale metres = *Metres();
        return {double(metres.offset), double(metres.perUnit)};
    }
    if (opened_ && opened_->terragen)
        return {double(SignedBaseHeight(ws_.Header)), SignedHeightScale(ws_.Header) / 65536.0};
    if (opened_ && opened_->ownUnits)
        return {};
    // Level v reads BaseHeight + (v - 127) x HeightScale / 256, and these fields' samples are levels.
    const double perLevel = double(ws_.Header.HeightScale) / 256.0;
    return {double(ws_.Header.BaseHeight) - 127.0 * perLevel, perLevel};
}

std::optional<HeightFieldView> Session::TrueFieldView() const
{
    if (!field_)
        return std::nullopt;
    std::optional<Spacing> spacing;
    if (const std::optional<MetresScale> metres = Metres(); metres && metres->spacingKnown)
        spacing = Spacing{double(metres->spacingX), double(metres->spacingY)};
    return HeightFieldView(*field_, ProfileHeightScale(), units_ == Units::Metres, spacing);
}

void Session::UpdateTrueProfile()
{
    if (const std::optional<HeightFieldView> view = TrueFieldView())
        VisitTyped(*view, [&](const auto& typed) { sampling::SampleInto(typed, ws_.ptLineStart, ws_.ptLineEnd, trueProfile_); });
    else
        trueProfile_ = TrueProfile{};
}

std::optional<double> Session::TrueMarkerDistance() const
{
    const std::optional<HeightFieldView> view = TrueFieldView();
    if (!view)
        return std::nullopt;
    return MarkerDistance(ws_, *view);
}

std::optional<double> Session::TrueWaterHeight() const
{
    if (!field_)
        return std::nullopt;
    // The height the water label shows, so the line and the label always agree.
    if (units_ == Units::Metres || (opened_ && opened_->ownUnits))
        return ProfileHeightScale().HeightOf(double(WaterLineValue()));
    return double(SliderToHeight(ws_.Header, water_));
}

int Session::MarkerPositionAt(double distance) const
{
    const std::optional<HeightFieldView> view = TrueFieldView();
    if (!view)
        return ws_.Marker.P;
    return NearestMarkerPosition(ws_, *view, distance);
}

} // namespace velmora
