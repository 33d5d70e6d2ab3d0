#pragma once

#include <QObject>
#include <QVariant>

namespace Utils { class FileName; }

namespace TextEditor {

class ICodeStylePreferences;
class ICodeStylePreferencesFactory;
class TabSettings;

namespace Internal { class CodeStylePoolPrivate; }

// The code styles of one language, each with a unique id and a file of its
// own below the user's "codestyles" folder that follows every change.
class CodeStylePool : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of the factory, which may be none.
    explicit CodeStylePool(ICodeStylePreferencesFactory *factory, QObject *parent = nullptr);
    ~CodeStylePool() override;

    QList<ICodeStylePreferences *> codeStyles() const;

    ICodeStylePreferences *codeStyle(const QByteArray &id) const;

    // Takes ownership; the id may change to stay unique. Writes no file.
    void addCodeStyle(ICodeStylePreferences *codeStyle);
    // These write the new style's file at once; none without a factory.
    ICodeStylePreferences *createCodeStyle(const QByteArray &id, const TabSettings &tabSettings,
                                           const QVariant &codeStyleData,
                                           const QString &displayName);
    ICodeStylePreferences *cloneCodeStyle(ICodeStylePreferences *originalCodeStyle);
    ICodeStylePreferences *importCodeStyle(const Utils::FileName &fileName);

    // Only custom styles go, with their files.
    void removeCodeStyle(ICodeStylePreferences *codeStyle);

    void exportCodeStyle(const Utils::FileName &fileName, ICodeStylePreferences *codeStyle) const;
    void loadCustomCodeStyles();
    void saveCodeStyle(ICodeStylePreferences *codeStyle) const;

signals:
    void codeStyleAdded(TextEditor::ICodeStylePreferences *codeStyle);
    void codeStyleRemoved(TextEditor::ICodeStylePreferences *codeStyle);

private slots:
    void slotSaveCodeStyle();

private:
    ICodeStylePreferences *loadCodeStyle(const Utils::FileName &fileName);
    QByteArray uniqueId(const QByteArray &id) const;
    QString codeStylesDirectory() const;
    QString languageDirectory() const;
    Utils::FileName codeStyleFilePath(const QByteArray &id) const;

    Internal::CodeStylePoolPrivate *d;
};

} // namespace TextEditor
