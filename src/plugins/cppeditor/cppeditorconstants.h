#pragma once

#include <QtGlobal>

namespace CppEditor::Constants {

// The factory, the document and the editor context share this id.
const char CPPEDITOR_ID[] = "CppEditor.C++Editor";
const char CPPEDITOR_DISPLAY_NAME[] = QT_TRANSLATE_NOOP("OpenWith::Editors", "C++ Editor");
// The language context of every C++ editor.
const char CXX_LANGUAGE_CONTEXT[] = "CXX";

const char C_SOURCE_MIMETYPE[] = "text/x-csrc";
const char C_HEADER_MIMETYPE[] = "text/x-chdr";
const char CPP_SOURCE_MIMETYPE[] = "text/x-c++src";
const char CPP_HEADER_MIMETYPE[] = "text/x-c++hdr";
const char CUDA_SOURCE_MIMETYPE[] = "text/vnd.nvidia.cuda.csrc";
const char MOC_MIMETYPE[] = "text/x-moc";
const char OBJECTIVE_CPP_SOURCE_MIMETYPE[] = "text/x-objc++src";
const char MIMETYPES_FILE[] = ":/cppeditor/CppEditor.mimetypes.xml";

const char M_CONTEXT[] = "CppEditor.ContextMenu";
// Object name of the context menu's separator before which the widget puts
// its "&Refactor" submenu.
const char M_REFACTORING_MENU_INSERTION_POINT[] = "CppEditor.RefactorGroup";
const char M_TOOLS_CPP[] = "CppTools.Tools.Menu";

const char OPEN_PREPROCESSOR_DIALOG[] = "CppEditor.OpenPreprocessorDialog";
const char SWITCH_DECLARATION_DEFINITION[] = "CppEditor.SwitchDeclarationDefinition";
const char OPEN_DECLARATION_DEFINITION_IN_NEXT_SPLIT[]
    = "CppEditor.OpenDeclarationDefinitionInNextSplit";
const char FIND_USAGES[] = "CppEditor.FindUsages";
const char OPEN_TYPE_HIERARCHY[] = "CppEditor.OpenTypeHierarchy";
const char OPEN_INCLUDE_HIERARCHY[] = "CppEditor.OpenIncludeHierarchy";
const char RENAME_SYMBOL_UNDER_CURSOR[] = "CppEditor.RenameSymbolUnderCursor";
const char UPDATE_CODEMODEL[] = "CppEditor.UpdateCodeModel";
const char INSPECT_CPP_CODEMODEL[] = "CppEditor.InspectCppCodeModel";

// Navigation views the hierarchy commands show.
const char TYPE_HIERARCHY_ID[] = "CppEditor.TypeHierarchy";
const char INCLUDE_HIERARCHY_ID[] = "CppEditor.IncludeHierarchy";

// The code model's indexing task; the plugin disables some commands while it runs.
const char INDEXING_TASK[] = "CppTools.Task.Index";

} // namespace CppEditor::Constants
