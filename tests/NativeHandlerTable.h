/*
 * Ties nineteen handler indices to the name and the GUID text expected of each, as constant data
 * that a test can walk row by row. The array takes its length from its rows, and an assertion
 * after it holds that length to a number written by hand, so a row cannot be added or dropped
 * unnoticed. The rows point at string literals, which live as long as the program, so nothing here
 * is built or freed at run time.
 */
#pragma once

#include <iterator>

#include "Utility/MediaHandlers.h"

namespace tavro::testing {

// Rows fill these fields by position, and name and guid have the same type: swapping the two, here
// or in a row, would still compile.
struct NativeHandlerRow {
    utility::NativePluginIndex index;
    const wchar_t* name;
    const wchar_t* guid;
};

// The handlers' fixed identities, with the GUID as Guid::AsString writes it.
inline constexpr NativeHandlerRow kHandlers[] = {
    {utility::kNativePluginIndex_CodecAiff, L"CodecAiff", L"4B9A2B72-9879-427D-8E40-FA2D7A28F35C"},
    {utility::kNativePluginIndex_CodecApe, L"CodecApe", L"C45579C9-C56B-4771-BE2B-C066F7105E27"},
    {utility::kNativePluginIndex_CodecAux, L"CodecAux", L"7F74DA2C-17A8-47B5-A116-8F7B5F33AF54"},
    {utility::kNativePluginIndex_MediaBroker, L"MediaBroker", L"03605433-2293-4B30-8A9A-3FB3AA729452"},
    {utility::kNativePluginIndex_SurroundCodec, L"SurroundCodec", L"3744C207-71A9-44D5-A0ED-8D85F0A65E44"},
    {utility::kNativePluginIndex_ImportBridge, L"ImportBridge", L"AB7DF70E-2914-4B4A-9B69-C8D70A93C059"},
    {utility::kNativePluginIndex_CodecGeneral, L"CodecGeneral", L"426B8F8C-6AE1-4381-9AC6-51958BE2719D"},
    {utility::kNativePluginIndex_CodecSystem, L"CodecSystem", L"18AA6B55-C8F7-4194-B31B-42475E48F4A3"},
    {utility::kNativePluginIndex_CodecMp2, L"CodecMp2", L"953B09AA-6380-4313-9AA5-FF63600082DA"},
    {utility::kNativePluginIndex_CodecMp3, L"CodecMp3", L"5352D118-9965-4D37-8B44-92867613E168"},
    {utility::kNativePluginIndex_CodecMedia, L"CodecMedia", L"F70E4957-5D73-49AC-BE59-F0B6063E55F1"},
    {utility::kNativePluginIndex_CodecLayerTwo, L"CodecLayerTwo", L"F0F04ED8-4E2C-425A-8564-5F5C3C6DF5C1"},
    {utility::kNativePluginIndex_CodecWav, L"CodecWav", L"90EA3263-EE0A-4ABA-9173-CF5CDB20F467"},
    {utility::kNativePluginIndex_CutListXml, L"CutListXml", L"8A35BB8E-4383-4A5A-91B6-525A24ADCB71"},
    {utility::kNativePluginIndex_ClassicXml, L"ClassicXml", L"1CB55FB2-07C5-4915-ABAC-91B2E7FA9480"},
    {utility::kNativePluginIndex_OmfProject, L"OmfProject", L"F76BE3D3-1F30-4E78-973B-B5BAC2D4F590"},
    {utility::kNativePluginIndex_EditorInterchange, L"EditorInterchange", L"0840F292-6FD1-4D78-9A1E-2926B5F1A434"},
    {utility::kNativePluginIndex_VideoProjectNative, L"VideoProjectNative", L"753858DD-0A8D-47B9-9C93-8ED426291923"},
    {utility::kNativePluginIndex_DocumentNative, L"DocumentNative", L"346F705B-6CE5-4EA6-B4BF-12AC8F6764B0"},
};
// Changes together with the table: a twentieth row does not compile until this number is 20.
static_assert(std::size(kHandlers) == 19);

} // namespace tavro::testing
