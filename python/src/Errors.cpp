// tavro.ErrorCode is an IntEnum of the library's codes; tavro.TimecodeError
// a ValueError whose instances carry code, text and index. Both are made
// once, when the module is, and live as long as the interpreter.

#include "Errors.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace tavro::python {
using timecode::ErrorCode;

namespace {

PyObject* gErrorClass = nullptr;
PyObject* gCodeEnum = nullptr;

constexpr const char* kErrorDoc =
    "A text, setting or operation that the timecode library refused.\n"
    "\n"
    "A ValueError. str(error) is the library's message, which names the offending\n"
    "text and the reason; .code is a tavro.ErrorCode to switch on; .text is the\n"
    "refused input as given; .index is the position of the failed item in the\n"
    "input of format_many or parse_many, otherwise None.\n"
    "\n"
    ">>> try:\n"
    "...     tavro.parse('00:00:00:30', fps=30)\n"
    "... except tavro.TimecodeError as error:\n"
    "...     print(error.code.name, error.text)\n"
    "FIELD_OUT_OF_RANGE 00:00:00:30\n";

// The library's messages are valid UTF-8 (it escapes what is not); a refused text as given may not be,
// and keeps its bytes as surrogates, as os.fsdecode keeps a file name's.
Ref Decode(std::string_view text, const char* errors = nullptr) {
    return Ref(PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), errors));
}

bool SetAttribute(PyObject* object, const char* name, Ref value) {
    return value && PyObject_SetAttrString(object, name, value.get()) == 0;
}

} // namespace

bool AddErrors(PyObject* module) {
    // The library's codes by the library's names, numbered from 1 with no gap: a code added to the
    // library is a member here without a change to the binding.
    Ref members(PyList_New(0));
    if (!members)
        return false;
    for (int number = 1;; ++number) {
        const std::string_view name = timecode::ErrorCodeName(static_cast<ErrorCode>(number));
        if (name.empty())
            break;
        Ref member(Py_BuildValue("(s#i)", name.data(), static_cast<Py_ssize_t>(name.size()), number));
        if (!member || PyList_Append(members.get(), member.get()) != 0)
            return false;
    }
    Ref enumModule(PyImport_ImportModule("enum"));
    Ref intEnum(enumModule ? PyObject_GetAttrString(enumModule.get(), "IntEnum") : nullptr);
    if (!intEnum)
        return false;
    Ref arguments(Py_BuildValue("(sO)", "ErrorCode", members.get()));
    Ref keywords(Py_BuildValue("{ss}", "module", "tavro"));
    Ref codes(arguments && keywords ? PyObject_Call(intEnum.get(), arguments.get(), keywords.get()) : nullptr);
    if (!codes ||
        !SetAttribute(codes.get(), "__doc__",
                      Ref(PyUnicode_FromString("What a TimecodeError is about: the timecode library's error codes."))))
        return false;

    Ref defaults(Py_BuildValue("{sOsOsO}", "code", Py_None, "text", Py_None, "index", Py_None));
    Ref error(defaults ? PyErr_NewExceptionWithDoc("tavro.TimecodeError", kErrorDoc, PyExc_ValueError, defaults.get())
                       : nullptr);
    if (!error)
        return false;
    gCodeEnum = codes.get();
    gErrorClass = error.get();
    return PyModule_AddObjectRef(module, "ErrorCode", codes.get()) == 0 &&
           PyModule_AddObjectRef(module, "TimecodeError", error.get()) == 0;
}

namespace {

// A system call's failure as open() reports it: the OSError subclass of its errno (FileNotFoundError,
// PermissionError, FileExistsError, ...), with the file's name, and the library's message, which says
// what was being done, as a note.
Failed RaiseOSError(const timecode::Error& error) {
    Ref name = Decode(error.text, "surrogateescape");
    Ref note = name ? Decode(error.message) : Ref();
    Ref exception(note ? PyObject_CallFunction(PyExc_OSError, "isO", error.errorNumber,
                                               std::strerror(error.errorNumber), name.get())
                       : nullptr);
    Ref added(exception ? PyObject_CallMethod(exception.get(), "add_note", "O", note.get()) : nullptr);
    if (added)
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.get())), exception.get());
    return {};
}

} // namespace

Failed Raise(const timecode::Error& error, std::optional<std::size_t> index) {
    if (error.errorNumber != 0)
        return RaiseOSError(error);
    std::string message = error.message;
    if (index)
        message = "item " + std::to_string(*index) + ": " + message;
    Ref text = Decode(message);
    Ref instance(text ? PyObject_CallOneArg(gErrorClass, text.get()) : nullptr);
    if (!instance ||
        !SetAttribute(instance.get(), "code",
                      Ref(PyObject_CallFunction(gCodeEnum, "i", static_cast<int>(error.code)))) ||
        !SetAttribute(instance.get(), "text", Decode(error.text, "surrogateescape")) ||
        (index && !SetAttribute(instance.get(), "index", Ref(PyLong_FromSize_t(*index)))))
        return {};
    PyErr_SetObject(gErrorClass, instance.get());
    return {};
}

Failed Raise(ErrorCode code, std::string message, std::string text) {
    return Raise(timecode::Error{code, std::move(message), std::move(text)});
}

} // namespace tavro::python
