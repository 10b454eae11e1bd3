#include "Object.h"

#include <cstring>

namespace tavro::python {

PyTypeObject* MakeType(PyObject* module, const char* name, std::size_t size, PyType_Slot* slots,
                       vectorcallfunc construct) {
    const unsigned long flags =
        Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | (construct != nullptr ? 0 : Py_TPFLAGS_DISALLOW_INSTANTIATION);
    PyType_Spec spec{name, static_cast<int>(size), 0, static_cast<unsigned>(flags), slots};
    Ref type(PyType_FromModuleAndSpec(module, &spec, nullptr));
    if (!type)
        return nullptr;
    auto* made = reinterpret_cast<PyTypeObject*>(type.get());
    // Calls of the type itself (Timecode(...)) go straight to the constructor, with no tuple or dict
    // made for them.
    made->tp_vectorcall = construct;
    if (PyModule_AddObjectRef(module, std::strrchr(name, '.') + 1, type.get()) != 0)
        return nullptr;
    return reinterpret_cast<PyTypeObject*>(type.release());
}

PyObject* NewByVectorcall(PyTypeObject* type, PyObject* arguments, PyObject* keywords) {
    return PyVectorcall_Call(reinterpret_cast<PyObject*>(type), arguments, keywords);
}

} // namespace tavro::python
