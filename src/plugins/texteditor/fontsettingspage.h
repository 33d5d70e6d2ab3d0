#pragma once

#include "formatdescription.h"
#include "texteditoroptionspage.h"

QT_BEGIN_NAMESPACE
class QFont;
QT_END_NAMESPACE

namespace TextEditor {

class FontSettings;

namespace Internal { class FontSettingsPagePrivate; }

// Holds the program's one font settings value. Edits on the page reach it at
// once; they are written and announced only through storeIfChanged().
class FontSettingsPage : public TextEditorOptionsPage
{
    Q_OBJECT

public:
    FontSettingsPage(const FormatDescriptions &descriptions, Core::Id id,
                     QObject *parent = nullptr);
    ~FontSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    FontSettings &currentFontSettings();
    // Writes the current value and queues changed() when it differs from the
    // value last written.
    void storeIfChanged();

signals:
    void changed(const TextEditor::FontSettings &);

private slots:
    void delayedChange();
    void fontSelected(const QFont &font);
    void fontSizeSelected(const QString &sizeString);
    void fontZoomChanged();
    void antialiasChanged();
    void colorSchemeSelected(int index);
    void openCopyColorSchemeDialog();
    void copyColorScheme(const QString &name);
    void confirmDeleteColorScheme();
    void deleteColorScheme();

private:
    void refreshSizeList();
    void refreshColorSchemeList();
    void askToSaveSchemeChanges();

    Internal::FontSettingsPagePrivate *d;
};

} // namespace TextEditor
