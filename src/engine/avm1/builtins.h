// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Installers of the built-in classes, one per file; installBuiltins runs them in order.

#include "avm1/vm.h"

namespace zv::avm1 {

class ScriptEngine;

/// Creates _global and every built-in class on it.
void installBuiltins(Vm& vm);
/// ASnative: numbered access to the natives installed before it.
void installAsNative(Vm& vm);
/// The native numbered (table, index) as a fresh function, or undefined.
Value nativeFunction(Activation& act, int table, int index);

void installObjectClass(Vm& vm);
void installFunctionClass(Vm& vm);
void installGlobalFunctions(Vm& vm);
void installArrayClass(Vm& vm);
void installStringClass(Vm& vm);
void installNumberClass(Vm& vm);
void installBooleanClass(Vm& vm);
void installMathClass(Vm& vm);
void installDateClass(Vm& vm);
void installSystemClasses(Vm& vm);
void installBroadcaster(Vm& vm);
void installErrorClass(Vm& vm);
void installMovieClipClass(Vm& vm);
void installTextClasses(Vm& vm);
void installTextFormatClass(Vm& vm);
void installSelectionClass(Vm& vm);
void installTextSnapshotClass(Vm& vm);
/// MovieClip.getTextSnapshot: the clip's static text.
Value getTextSnapshot(Activation& act, Object* self, std::vector<Value>& args);
/// TextField.prototype's properties and methods (needs the display list).
void installTextFieldMembers(Vm& vm);
/// Makes a new TextField's script object a broadcaster listening to itself.
void initTextFieldObject(Vm& vm, Object* field);
/// Brings every field bound to a variable up to date with it (once a frame).
void syncBoundTextFields(ScriptEngine& engine);
/// MovieClip.createTextField(name, depth, x, y, width, height).
Value createTextField(Activation& act, Object* self, std::vector<Value>& args);
void installColorClass(Vm& vm);
/// flash.display.BitmapData (after the flash package exists).
void installBitmapDataClass(Vm& vm);
void installXmlClasses(Vm& vm);
void installLoadVarsClass(Vm& vm);
void installSharedObjectClass(Vm& vm);
void installAccessibilityClass(Vm& vm);
void installMediaClasses(Vm& vm);
void installContextMenuClasses(Vm& vm);
void installLocalConnectionClass(Vm& vm);
/// The device and desktop service classes, the flash.* packages and their installers above.
void installSurfaceClasses(Vm& vm);
/// NetConnection, NetStream and XMLSocket.
void installNetClasses(Vm& vm);
/// NetStream playback (net_stream_class.cpp): a new stream object, its methods and playback
/// properties, the per-frame advance of every stream, and the Video class.
Object* newNetStreamObject(Vm& vm);
void installNetStreamMembers(Vm& vm, Object* proto);
void defineNetStreamPlayback(Vm& vm, Object* proto);
void advanceNetStreams(Vm& vm);
void installVideoClass(Vm& vm);
/// ASSetNative and ASSetNativeAccessor over the numbered built-ins (after installAsNative).
void installNativeTable(Vm& vm);
/// Adds the methods that need the display list (MovieClip, Button, TextField).
void installStageClasses(Vm& vm, ScriptEngine& engine);
/// MovieClipLoader and MovieClip.loadMovie.
void installMovieClipLoader(Vm& vm);
/// The Sound class (it reaches the movie's sound through vm.display).
void installSoundClass(Vm& vm);
/// Calls onSoundComplete for the sounds that played to their end.
void dispatchSoundEvents(ScriptEngine& engine);

/// Sorts values with Array.sort's flags (shared by sort and sortOn).
enum SortFlag : int { SortCaseInsensitive = 1, SortDescending = 2, SortUniqueSort = 4, SortReturnIndexedArray = 8,
                      SortNumeric = 16 };

/// Starts reading the text file `url` for LoadVars and XML: `loaded` and the byte counts reset
/// now; on a later frame the counts are set and target.onData(text) runs (undefined text when
/// the file can't be read). A leading UTF-8 byte order mark is dropped.
void startTextLoad(Activation& act, Object* target, const std::string& url);
/// getBytesLoaded and getBytesTotal of LoadVars and XML: the counts startTextLoad keeps.
Value textLoadBytesLoaded(Activation& act, Object* self, std::vector<Value>& args);
Value textLoadBytesTotal(Activation& act, Object* self, std::vector<Value>& args);

/// Converts a value to a property key.
inline std::string key(Activation& act, const Value& v) { return toString(act, v); }

} // namespace zv::avm1
