#include "Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace velmora {

FocusKept::FocusKept() : focus_(QApplication::focusWidget()) {}

FocusKept::~FocusKept()
{
    if (focus_ && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus(Qt::OtherFocusReason);
}

void CentredMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event); // takes the box to its final size
    if (const QWidget* parent = parentWidget()) {
        // pos() of a window is its frame's corner.
        move(pos() + parent->window()->frameGeometry().center() - frameGeometry().center());
    }
}

FirstPaintGate::FirstPaintGate(QWidget* widget) : QObject(widget)
{
    widget->installEventFilter(this);
}

void FirstPaintGate::Run(std::function<void()> work)
{
    if (painted_)
        QTimer::singleShot(0, this, std::move(work));
    else
        waiting_.push_back(std::move(work));
}

// The paint is under way when the filter sees it: the work is queued behind it, so it runs once
// the painted window has reached the screen.
bool FirstPaintGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        watched->removeEventFilter(this);
        for (std::function<void()>& work : std::exchange(waiting_, {}))
            QTimer::singleShot(0, this, std::move(work));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
