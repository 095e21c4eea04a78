#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace velmora {

// Held around a dialog: the control that had the keyboard focus gets it back when the dialog
// is gone, however it ended (a confirmation inside a file dialog included).
class FocusKept {
public:
    FocusKept();
    ~FocusKept();
    FocusKept(const FocusKept&) = delete;
    FocusKept& operator=(const FocusKept&) = delete;

private:
    QPointer<QWidget> focus_;
};

// A message box whose centre is the centre of its parent's window, whatever the window system
// would choose (a box shown while the window is still being mapped lands in a screen corner).
// It is placed as it shows, once it has taken its final size.
class CentredMessageBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
};

// Runs work once `widget` has painted for the first time, so that an open given on the command
// line starts after the window shows (a slow file would otherwise leave it empty); work handed
// over after that runs when the event loop is next idle.
class FirstPaintGate : public QObject {
    Q_OBJECT
public:
    explicit FirstPaintGate(QWidget* widget);

    void Run(std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool painted_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace velmora
