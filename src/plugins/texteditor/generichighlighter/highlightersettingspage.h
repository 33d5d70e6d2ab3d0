#pragma once

#include "definitionmetadata.h"

#include <texteditor/texteditoroptionspage.h>

#include <core/id.h>

#include <QList>

namespace TextEditor {

class HighlighterSettings;

namespace Internal { class HighlighterSettingsPagePrivate; }

// Holds the program's generic highlighter settings (read on first use) and
// asks the definition manager for a new registration once the definition
// folders changed or definitions were downloaded.
class HighlighterSettingsPage : public TextEditorOptionsPage
{
    Q_OBJECT

public:
    HighlighterSettingsPage(Core::Id id, QObject *parent = nullptr);
    ~HighlighterSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    const HighlighterSettings &highlighterSettings() const;

private slots:
    void manageDefinitions(const QList<Internal::DefinitionMetaDataPtr> &metaData);
    void showError();
    void ignoreDownloadReply();
    void setFallbackLocationState(bool checked);
    void setDownloadDefinitionsState(bool valid);

private:
    void settingsFromUi();
    void settingsToUi();
    bool settingsChanged() const;
    void requestDefinitionsList();
    void autodetectFallbackLocation();
    void enableDownloadButtonWhenValid();
    bool hasLiveForm() const;

    bool m_requestHighlightFileRegistration = false;
    Internal::HighlighterSettingsPagePrivate *d;
};

} // namespace TextEditor
