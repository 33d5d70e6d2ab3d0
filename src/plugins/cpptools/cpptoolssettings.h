#pragma once

#include <QObject>

namespace CppTools {

class CommentsSettings;
class CppCodeStylePreferences;

namespace Internal { class CppToolsSettingsPrivate; }

// The one C++ tools settings object: the global C++ code style with the
// built-in styles and their registration, the comment settings and the
// outline sorting.
class CppToolsSettings : public QObject
{
    Q_OBJECT

public:
    explicit CppToolsSettings(QObject *parent = nullptr);
    ~CppToolsSettings() override;

    static CppToolsSettings *instance();

    CppCodeStylePreferences *cppCodeStyle() const;

    const CommentsSettings &commentsSettings() const;
    void setCommentsSettings(const CommentsSettings &commentsSettings);

    bool sortedEditorDocumentOutline() const;
    void setSortedEditorDocumentOutline(bool sorted);

signals:
    void editorDocumentOutlineSortingChanged(bool isSorted);

private:
    Internal::CppToolsSettingsPrivate *d;
};

} // namespace CppTools
