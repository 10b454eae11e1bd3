#pragma once

// The library's value types as Python objects: a Python object that holds
// one C++ value. Every such type is immutable and final (no subclasses), so
// an object is of the type exactly when Py_TYPE says so, and the C++ value
// never changes after the object is made.
//
// Adding a value type: declare its type below, define it (PyType_Spec slots,
// made by MakeType) in its own file, and register it in the module.

#include <cstddef>
#include <new>
#include <utility>

#include "Ref.h"

namespace tavro::timecode {
class FrameRate;
class Timecode;
class DisplayFormat;
struct LtcFrame;
struct LtcRun;
class LtcRecording;
} // namespace tavro::timecode

namespace tavro::python {

template <class T>
struct Box {
    PyObject_HEAD T value;
};

// The Python type of each value type, set when the module is made.
template <class T>
PyTypeObject* TypeOf();

#define TAVRO_PYTHON_TYPE(T)                     \
    extern PyTypeObject* g##T##Type;             \
    template <>                                  \
    inline PyTypeObject* TypeOf<timecode::T>() { \
        return g##T##Type;                       \
    }
TAVRO_PYTHON_TYPE(FrameRate)
TAVRO_PYTHON_TYPE(Timecode)
TAVRO_PYTHON_TYPE(DisplayFormat)
TAVRO_PYTHON_TYPE(LtcFrame)
TAVRO_PYTHON_TYPE(LtcRun)
TAVRO_PYTHON_TYPE(LtcRecording)
#undef TAVRO_PYTHON_TYPE

// A new object holding `value`; null with MemoryError set when there is no memory.
template <class T>
PyObject* Wrap(T value) {
    auto* box = PyObject_New(Box<T>, TypeOf<T>());
    if (box == nullptr)
        return nullptr;
    new (&box->value) T(std::move(value));
    return reinterpret_cast<PyObject*>(box);
}

// The value an object holds, or null when it is not of T's type.
template <class T>
const T* Unwrap(PyObject* object) {
    return Py_TYPE(object) == TypeOf<T>() ? &reinterpret_cast<Box<T>*>(object)->value : nullptr;
}

// The value of `self`, in a slot or method of T's own type.
template <class T>
const T& Self(PyObject* self) {
    return reinterpret_cast<Box<T>*>(self)->value;
}

template <class T>
void Dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    reinterpret_cast<Box<T>*>(self)->value.~T();
    type->tp_free(self);
    Py_DECREF(type); // instances of a heap type hold a reference to it
}

// Makes a value type from its slots: immutable and final, named `name` ("tavro.Timecode", which also
// gives its __module__), with `construct` as its constructor (the Py_tp_new slot must then be
// NewByVectorcall), or none for a type that only the module makes. Adds it to the module; null with
// the Python error set on failure.
PyTypeObject* MakeType(PyObject* module, const char* name, std::size_t size, PyType_Slot* slots,
                       vectorcallfunc construct);

// tp_new of a type made with a constructor: the same call, for callers that do not use vectorcall.
PyObject* NewByVectorcall(PyTypeObject* type, PyObject* arguments, PyObject* keywords);

} // namespace tavro::python
