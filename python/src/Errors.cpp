// tavro.TimecodeError is made with the C API rather than pybind11's
// register_exception because its instances carry attributes (code, text,
// index) that are set where the error is raised.

#include "Errors.h"

#include <string>
#include <string_view>

namespace tavro::python {
namespace py = pybind11;
using timecode::ErrorCode;

namespace {

// Python's names for the library's codes, in the library's order.
constexpr std::pair<const char*, ErrorCode> kCodes[] = {
    {"EMPTY_TEXT", ErrorCode::kEmptyText},
    {"STRAY_CHARACTER", ErrorCode::kStrayCharacter},
    {"WRONG_FIELD_COUNT", ErrorCode::kWrongFieldCount},
    {"WRONG_SEPARATOR", ErrorCode::kWrongSeparator},
    {"FIELD_OUT_OF_RANGE", ErrorCode::kFieldOutOfRange},
    {"NO_SUCH_DROP_FRAME_LABEL", ErrorCode::kNoSuchDropFrameLabel},
    {"NOT_WHOLE_NUMBER", ErrorCode::kNotWholeNumber},
    {"OUT_OF_RANGE", ErrorCode::kOutOfRange},
    {"BAD_FRAME_RATE", ErrorCode::kBadFrameRate},
    {"NO_DROP_FRAME_AT_RATE", ErrorCode::kNoDropFrameAtRate},
    {"BAD_SAMPLE_RATE", ErrorCode::kBadSampleRate},
    {"BAD_METER", ErrorCode::kBadMeter},
    {"BAD_SETTINGS", ErrorCode::kBadSettings},
    {"RATE_MISMATCH", ErrorCode::kRateMismatch},
    {"NEGATIVE_RESULT", ErrorCode::kNegativeResult},
    {"BAD_EXPRESSION", ErrorCode::kBadExpression},
    {"NO_SUCH_NOTE", ErrorCode::kNoSuchNote},
    {"NO_SUCH_HANDLER", ErrorCode::kNoSuchHandler},
    {"AUDIO_FILE", ErrorCode::kAudioFile},
    {"NO_LTC", ErrorCode::kNoLtc},
    {"NOT_IN_RECORDING", ErrorCode::kNotInRecording},
};

// The table follows the library's numbering (1, 2, ...) so that a code and its name cannot drift apart.
constexpr bool NumberedInOrder() {
    int expected = 1;
    for (const auto& entry : kCodes)
        if (static_cast<int>(entry.second) != expected++)
            return false;
    return true;
}
static_assert(NumberedInOrder());

// Both live as long as the interpreter: the module holds a reference to each.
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

// Library messages and texts are UTF-8 by contract; a refused text may have
// been cut inside a character, which must not turn into a second error.
py::str Decode(std::string_view text) {
    PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (decoded == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

} // namespace

void RegisterErrors(py::module_& module) {
    py::list members;
    for (const auto& [name, code] : kCodes)
        members.append(py::make_tuple(name, static_cast<int>(code)));
    py::object codes = py::module_::import("enum").attr("IntEnum")("ErrorCode", members, py::arg("module") = "tavro");
    codes.attr("__doc__") = "What a TimecodeError is about: the timecode library's error codes.";
    module.attr("ErrorCode") = codes;
    gCodeEnum = codes.ptr();

    py::dict defaults;
    defaults["code"] = py::none();
    defaults["text"] = py::none();
    defaults["index"] = py::none();
    PyObject* error = PyErr_NewExceptionWithDoc("tavro.TimecodeError", kErrorDoc, PyExc_ValueError, defaults.ptr());
    if (error == nullptr)
        throw py::error_already_set();
    module.attr("TimecodeError") = py::reinterpret_steal<py::object>(error);
    gErrorClass = error;
}

void Raise(const timecode::Error& error, std::optional<std::size_t> index) {
    std::string message = error.message;
    if (index)
        message = "item " + std::to_string(*index) + ": " + message;
    py::object instance = py::reinterpret_borrow<py::object>(gErrorClass)(Decode(message));
    instance.attr("code") = py::reinterpret_borrow<py::object>(gCodeEnum)(static_cast<int>(error.code));
    instance.attr("text") = Decode(error.text);
    if (index)
        instance.attr("index") = *index;
    PyErr_SetObject(gErrorClass, instance.ptr());
    throw py::error_already_set();
}

} // namespace tavro::python
