#include "DigitKeyFilter.h"

#include <QKeyEvent>

namespace velmora {

namespace {

// A key that would insert a printable character other than a digit. Keys held with Ctrl,
// Alt or Meta are commands (Ctrl+V pastes), not typing.
bool TypesNonDigit(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const QChar c : key.text())
        if (c.isPrint() && !(c >= u'0' && c <= u'9'))
            return true;
    return false;
}

} // namespace

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && TypesNonDigit(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
