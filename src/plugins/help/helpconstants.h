#pragma once

namespace Help::Constants {

// Where the Qt library's documentation lives online; a page whose help file
// is not installed is looked up there.
const char QT_DOC_ONLINE_BASE[] = "https://doc.qt.io/";

// Namespace prefixes of the Qt library's own help files ("<prefix><module>.
// <version>", for example "org.qt-project.qtcore.5150"): the current one first.
const char QT_DOC_NAMESPACE_CURRENT[] = "org.qt-project.";
const char QT_DOC_NAMESPACE_HISTORIC[] = "com.trolltech.";
// Only in addresses of very old help files, never in an installed one.
const char QT_DOC_NAMESPACE_OLDEST[] = "com.nokia.";

// The manual of our own product family; under the Qt prefix, so that its
// missing pages are looked up online too (in the folder below).
const char PRODUCT_MANUAL_NAMESPACE[] = "org.qt-project.orbelin";
const char PRODUCT_ONLINE_FOLDER[] = "orbelin";
const char PRODUCT_BUG_TRACKER[] = "https://bugreports.skelbproject.org/";

const char ID_MODE_HELP[] = "Help";
const char C_MODE_HELP[] = "Help Mode";
const char C_HELP_SIDEBAR[] = "Help Sidebar";
const char C_HELP_EXTERNAL[] = "Help.ExternalWindow";
const char C_HELP_TOOLTIP[] = "Help.ToolTip";

const char HELP_CONTENTS[] = "Help.Contents";
const char HELP_INDEX[] = "Help.Index";

} // namespace Help::Constants
