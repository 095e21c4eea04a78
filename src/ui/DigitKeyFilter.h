#pragma once

#include <QObject>

namespace velmora {

// Lets only digits be typed into an edit field. Editing keys, shortcuts and pasted text pass:
// the field restricts typing, not its content.
class DigitKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora
