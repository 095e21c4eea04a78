// The profile line: mouse on the map view, the coordinate fields, the marker slider, the readout.
#include "MainForm.h"

#include "ImageView.h"
#include "RegionalFormat.h"
#include "ThinTrackBar.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

MouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

// Where the pointer is held during a drag: inside the view, right and bottom edges excluded.
Point HeldInView(QPoint at)
{
    return Point{std::clamp(at.x(), 0, kMapSize - 1), std::clamp(at.y(), 0, kMapSize - 1)};
}

} // namespace

void TfrmMain::pbxHeightmapMouseDown(Qt::MouseButton button, QPoint at)
{
    Guarded([&] {
        if (!session_.PressOnMap(ButtonOf(button), Point{at.x(), at.y()}))
            return; // a second button during a drag changes nothing
        // The drag is held to the view: every move comes here until the drag ends.
        pbxHeightmap->grabMouse();
        ShowView();
        ShowMarker();
        ShowGraph();
        ShowChart();
    });
}

void TfrmMain::pbxHeightmapMouseMove(QPoint at)
{
    Guarded([&] {
        Point p{at.x(), at.y()};
        if (session_.workspace().Dragging) {
            p = HeldInView(at);
            if (p.x != at.x() || p.y != at.y())
                QCursor::setPos(pbxHeightmap->mapToGlobal(pbxHeightmap->pixelCentre(QPoint(p.x, p.y))));
            session_.DragOnMap(p);
            ShowView();
            ShowMarker();
            ShowGraph();
            ShowChart();
        }
        ShowReadout(p);
    });
}

void TfrmMain::pbxHeightmapMouseUp(Qt::MouseButton)
{
    Guarded([&] { ReleaseDrag(); });
}

void TfrmMain::AppDeactivate()
{
    Guarded([&] { ReleaseDrag(); });
}

void TfrmMain::ReleaseDrag()
{
    session_.EndDrag();
    if (QWidget::mouseGrabber() == pbxHeightmap)
        pbxHeightmap->releaseMouse();
}

void TfrmMain::ShowReadout(Point at)
{
    readoutAt_ = at;
    const std::array<std::string, 3> texts = ReadoutTexts(session_.PointAtMap(at));
    for (std::size_t i = 0; i < texts.size(); ++i)
        sbrPanels[i]->setText(WithRegionalDecimalPoint(texts[i]));
}

void TfrmMain::edtPosChange(QLineEdit* sender, LineEnd end)
{
    Guarded([&] {
        QLineEdit* x = end == LineEnd::Start ? edtX1 : edtX2;
        QLineEdit* y = end == LineEnd::Start ? edtY1 : edtY2;
        const PositionEdit edit = session_.EditPosition(end, sender == x ? Axis::X : Axis::Y,
                                                        {x->text().toStdString(), y->text().toStdString()});
        if (edit == PositionEdit::Capped) {
            sender->setText(QStringLiteral("256")); // runs this handler again with 256
            return;
        }
        // The graph is not drawn here: it follows once this keystroke is handled, as a repaint
        // of its area would bring it.
        ShowView();
        ShowMarker();
        ShowChart();
        QTimer::singleShot(0, this, &TfrmMain::TypedLineDrawn);
    });
}

// A typed line reaches the graph: drawn once, however many keystrokes came before, and the
// fields rewritten from the line as every graph redraw leaves them.
void TfrmMain::TypedLineDrawn()
{
    Guarded([&] {
        if (session_.RefreshGraph())
            pbxSlope->imageChanged();
        ShowLineFields();
    });
}

void TfrmMain::trkMarkerChange()
{
    Guarded([&] {
        session_.SetMarker(trkMarker->value());
        ShowView();
        ShowMarker();
        ShowGraph();
        ShowChart();
    });
}

} // namespace velmora
