#pragma once

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace TextEditor {

class BehaviorSettings;
class ExtraEncodingSettings;
class ICodeStylePreferences;
class StorageSettings;
class TabSettingsWidget;
class TypingSettings;

namespace Internal {

struct BehaviorSettingsWidgetForm;

struct EncodingEntry
{
    QString text;
    QTextCodec *codec = nullptr;
};

// The encoding box's entries for these codec numbers, in the box's order.
QList<EncodingEntry> encodingEntries(QList<int> mibs);

} // namespace Internal

// The form of typing, saving, encoding and mouse settings with the tab
// settings of a code style. It stores nothing: values are loaded into it
// and collected from it, and each user change is signalled.
class BehaviorSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BehaviorSettingsWidget(QWidget *parent = nullptr);
    ~BehaviorSettingsWidget() override;

    void setControlsEnabled(bool enabled);

    void setCodeStyle(ICodeStylePreferences *preferences);
    TabSettingsWidget *tabSettingsWidget() const;

    void loadTypingSettings(const TypingSettings &settings);
    void collectTypingSettings(TypingSettings *settings) const;
    void loadStorageSettings(const StorageSettings &settings);
    void collectStorageSettings(StorageSettings *settings) const;
    void loadBehaviorSettings(const BehaviorSettings &settings);
    void collectBehaviorSettings(BehaviorSettings *settings) const;
    void loadExtraEncodingSettings(const ExtraEncodingSettings &settings);
    void collectExtraEncodingSettings(ExtraEncodingSettings *settings) const;

    void selectCodec(QTextCodec *codec);
    QTextCodec *selectedCodec() const;

signals:
    void typingSettingsChanged(const TextEditor::TypingSettings &settings);
    void storageSettingsChanged(const TextEditor::StorageSettings &settings);
    void behaviorSettingsChanged(const TextEditor::BehaviorSettings &settings);
    void extraEncodingSettingsChanged(const TextEditor::ExtraEncodingSettings &settings);
    void textCodecChanged(QTextCodec *codec);

private slots:
    void slotTypingSettingsChanged();
    void slotStorageSettingsChanged();
    void slotBehaviorSettingsChanged();
    void slotExtraEncodingChanged();
    void slotEncodingBoxChanged(int index);

private:
    void fillEncodingBox();
    void updateTooltipsBoxToolTip();

    Internal::BehaviorSettingsWidgetForm *m_form;
    QList<QTextCodec *> m_codecs;
};

} // namespace TextEditor
