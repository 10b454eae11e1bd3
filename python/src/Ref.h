#pragma once

// Owned references and the boundary between C++ and the interpreter.
//
// Every function that the interpreter calls reports failure the C API way:
// a Python error set and nullptr (or -1) returned. C++ code below it may
// still throw (std::bad_alloc from a std::string); Guarded<> turns that into
// a Python error at the boundary, so that no C++ exception crosses a C frame.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavro::python {

// A strong reference, released when the Ref goes.
class Ref {
public:
    Ref() = default;
    // Takes over a new reference; null (a failed call, with its Python error set) is allowed.
    explicit Ref(PyObject* owned) : mObject(owned) {}
    static Ref Borrow(PyObject* object) {
        Py_XINCREF(object);
        return Ref(object);
    }
    Ref(Ref&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        Ref old(std::exchange(mObject, std::exchange(other.mObject, nullptr)));
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Py_XDECREF(mObject); }

    PyObject* get() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    // Hands the reference to the caller.
    PyObject* release() { return std::exchange(mObject, nullptr); }

private:
    PyObject* mObject = nullptr;
};

// What a function gives once it has set a Python error: null as a PyObject*, nullopt as an optional,
// so that `return Raise(error);` fits either kind of function.
struct Failed {
    operator PyObject*() const { return nullptr; }
    template <class T>
    operator std::optional<T>() const {
        return std::nullopt;
    }
};

namespace detail {

inline void SetErrorFromException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception in tavro");
    }
}

template <class Result>
Result Failure() {
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else
        return -1; // int and Py_hash_t slots
}

template <auto Function>
struct Guard;

template <class Result, class... Arguments, Result (*Function)(Arguments...)>
struct Guard<Function> {
    static Result Call(Arguments... arguments) noexcept {
        try {
            return Function(arguments...);
        } catch (...) {
            SetErrorFromException();
            return Failure<Result>();
        }
    }
};

} // namespace detail

// `Function` as the interpreter may call it: a C++ exception becomes a Python error.
template <auto Function>
inline constexpr auto Guarded = &detail::Guard<Function>::Call;

// A METH_FASTCALL | METH_KEYWORDS function in a PyMethodDef.
template <auto Function>
PyCFunction FastCall() {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Guarded<Function>));
}

} // namespace tavro::python
