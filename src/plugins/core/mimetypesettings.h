#pragma once

#include <core/dialogs/ioptionspage.h>

namespace Core::Internal {

class MimeTypeSettingsPrivate;

// The "MIME Types" page: edits the patterns and magic rules of known types
// and keeps the user's changes in their own file across runs.
class MimeTypeSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit MimeTypeSettings(QObject *parent = nullptr);
    ~MimeTypeSettings() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    // Puts the stored modifications into the MIME database; call once, after
    // every plugin has registered its own definitions.
    static void restoreUserModifications();

private:
    MimeTypeSettingsPrivate *d;
};

} // namespace Core::Internal
