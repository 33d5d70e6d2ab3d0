#pragma once

#include "formatdescription.h"

#include <QObject>

namespace TextEditor {

class FontSettings;

// The one place the rest of the program reads the editor settings from.
// The getters answer the defaults while no hub exists.
class TextEditorSettings : public QObject
{
    Q_OBJECT

public:
    explicit TextEditorSettings(QObject *parent = nullptr);
    ~TextEditorSettings() override;

    static TextEditorSettings *instance();

    static const FontSettings &fontSettings();

    // The described text styles, in the order the font and colour page lists them.
    static FormatDescriptions initialFormats();

signals:
    void fontSettingsChanged(const TextEditor::FontSettings &);
};

} // namespace TextEditor
