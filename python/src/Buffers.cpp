#include "Buffers.h"

namespace tavro::python {

Buffer::Buffer(PyObject* source, int flags) {
    if (!PyObject_CheckBuffer(source))
        return;
    if (PyObject_GetBuffer(source, &mView, flags) != 0) {
        PyErr_Clear();
        return;
    }
    mHeld = true;
}

std::string_view Buffer::Format() const {
    std::string_view format = mView.format != nullptr ? mView.format : "B";
    if (!format.empty() && (format[0] == '<' || format[0] == '=' || format[0] == '@'))
        format.remove_prefix(1);
    return format;
}

namespace {

// The import error, with the package to install named and numpy's own error as its cause.
void NameThePackage(const char* caller) {
    PyObject *type, *cause, *traceback;
    PyErr_Fetch(&type, &cause, &traceback);
    PyErr_NormalizeException(&type, &cause, &traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    PyErr_Format(PyExc_ImportError, "%s() makes a numpy array and needs numpy (Debian package python3-numpy)", caller);
    PyObject *error, *value;
    PyErr_Fetch(&error, &value, &traceback);
    PyErr_NormalizeException(&error, &value, &traceback);
    PyException_SetCause(value, cause);
    PyErr_Restore(error, value, traceback);
}

} // namespace

PyObject* Numpy(const char* caller) {
    static PyObject* numpy = nullptr;
    if (numpy == nullptr && (numpy = PyImport_ImportModule("numpy")) == nullptr &&
        PyErr_ExceptionMatches(PyExc_ImportError))
        NameThePackage(caller);
    return numpy;
}

Ref NumpyArray(const char* function, std::size_t count, const std::string& dtype, const char* caller, void*& data) {
    PyObject* numpy = Numpy(caller);
    if (numpy == nullptr)
        return Ref();
    Ref array(PyObject_CallMethod(numpy, function, "ns", static_cast<Py_ssize_t>(count), dtype.c_str()));
    if (!array)
        return array;
    // A new array is contiguous and writable; its buffer is let go at once, as the array keeps the memory.
    Py_buffer view;
    if (PyObject_GetBuffer(array.get(), &view, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS) != 0)
        return Ref();
    data = view.buf;
    PyBuffer_Release(&view);
    return array;
}

} // namespace tavro::python
