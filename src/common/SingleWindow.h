#pragma once

#include <QPointer>

// Every window class has at most one window. W_X::instance() finds the open window or creates
// it; a window that closes with WA_DeleteOnClose is created afresh on the next call.
//
//   class W_About : public QDialog, public SingleWindow<W_About> { ... };
template <class W>
class SingleWindow
{
public:
    static W *instance()
    {
        if (!open)
            open = new W();
        return open;
    }

    // The open window, or nullptr; never creates one.
    static W *ifOpen() { return open; }

private:
    static inline QPointer<W> open;
};
