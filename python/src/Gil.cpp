/*
 * Runs Python's signal handlers during long work, with the GIL held or let go. Each guard keeps a
 * deadline kGilInterval ahead and renews it after each pause. AddGil has to run first: until then
 * gMainThread is 0, and a WithoutGil would not know that it is on the main thread.
 */
#include "Gil.h"

namespace tavro::python {

namespace {

unsigned long gMainThread = 0;

} // namespace

bool AddGil(PyObject*) {
    Ref threading(PyImport_ImportModule("threading"));
    Ref main(threading ? PyObject_CallMethod(threading.get(), "main_thread", nullptr) : nullptr);
    Ref ident(main ? PyObject_GetAttrString(main.get(), "ident") : nullptr);
    if (!ident)
        return false;
    gMainThread = PyLong_AsUnsignedLong(ident.get());
    return !PyErr_Occurred();
}

bool WithGil::RunSignalHandlers() {
    if (PyErr_CheckSignals() != 0)
        return false;
    if (const auto now = std::chrono::steady_clock::now(); now >= mDue) {
        Py_BEGIN_ALLOW_THREADS;
        Py_END_ALLOW_THREADS;
        // Counted from the moment the GIL is back, so time spent waiting for other threads does
        // not shorten the next interval.
        mDue = std::chrono::steady_clock::now() + kGilInterval;
    }
    return true;
}

WithoutGil::WithoutGil(unsigned stride) : mMainThread(PyThread_get_thread_ident() == gMainThread), mStride(stride) {
    Release();
}

void WithoutGil::Release() {
    mState = PyEval_SaveThread();
    mDue = std::chrono::steady_clock::now() + kGilInterval;
}

bool WithoutGil::RunSignalHandlersWhenDue() {
    if (std::chrono::steady_clock::now() < mDue)
        return true;
    Acquire();
    if (PyErr_CheckSignals() != 0)
        return false;
    Release();
    return true;
}

} // namespace tavro::python
