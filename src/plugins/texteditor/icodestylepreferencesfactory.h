#pragma once

#include <core/id.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace TextEditor {

class ICodeStylePreferences;
class Indenter;
class ISnippetProvider;

// What a language with code styles supplies so that generic code can make its
// code style objects, their form, an indenter and a preview.
class ICodeStylePreferencesFactory : public QObject
{
    Q_OBJECT

public:
    explicit ICodeStylePreferencesFactory(QObject *parent = nullptr);

    virtual Core::Id languageId() = 0;
    virtual QString displayName() = 0;
    // Without parent; the caller owns it.
    virtual ICodeStylePreferences *createCodeStyle() const = 0;
    // Owned by the parent; none when the language has no form.
    virtual QWidget *createEditor(ICodeStylePreferences *preferences, QWidget *parent) const = 0;
    // The caller owns it.
    virtual Indenter *createIndenter() const = 0;
    virtual ISnippetProvider *snippetProvider() const = 0;
    virtual QString previewText() const = 0;
};

} // namespace TextEditor
