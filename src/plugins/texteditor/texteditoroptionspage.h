#pragma once

#include <core/dialogs/ioptionspage.h>

namespace TextEditor {

// Puts a page into the one "Text Editor" category of the settings dialog;
// everything else belongs to the derived page.
class TextEditorOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit TextEditorOptionsPage(QObject *parent = nullptr);
    ~TextEditorOptionsPage() override;
};

} // namespace TextEditor
