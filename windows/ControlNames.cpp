/*
 * Gives each control of the main window and the authoring dialog a second name. rename looks up
 * every widget by its code name from the window's table and then sets the table's other name as
 * its objectName. The window's own objectName is set after its controls.
 */
#include "windows/ControlNames.h"

#include <QWidget>
#include <stdexcept>

namespace {

// intent is the name findChild searches for; original is the name written over it.
struct ControlName {
    const char* intent;   // the widget's name in the form and in the code
    const char* original; // its objectName
};

// Both tables are the required naming: every control of the window, none left out.
const ControlName kMainWindow[] = {
    {"sourceEdit", "Edit1"},          {"sourcePickButton", "Button1"},   {"targetEdit", "Edit2"},
    {"targetPickButton", "Button2"},  {"aspectCombo", "ComboBox1"},      {"scaleEdit", "Edit4"},
    {"memo", "Memo1"},                {"startConversionButton", "Button3"}, {"tvStandardCombo", "ComboBox2"},
    {"breakButton", "Button4"},       {"closeButton", "Button5"},        {"aboutButton", "Button6"},
    {"videoBitrateCombo", "vbitrate"}, {"qualityCombo", "highq"},        {"previewSecondsSpin", "SpinEdit1"},
    {"previewButton", "Button7"},     {"shutdownAfterCheck", "CheckBox1"}, {"audioBitrateCombo", "ComboBox3"},
    {"vrcMaxCheck", "CheckBox2"},     {"threadsSpin", "threads"},        {"sourceLabel", "Label1"},
    {"targetLabel", "Label2"},        {"qualityLabel", "Label5"},        {"audioLabel", "Label7"},
    {"sizeLabel", "Label4"},          {"bitrateLabel", "Label3"},        {"secondsLabel", "Label6"},
    {"threadsLabel", "lbl1"},         {"progressGauge", "Gauge1"},
};

const ControlName kAuthoringDialog[] = {
    {"vobLabel", "Label1"},        {"vobEdit", "Edit1"},           {"openButton", "Button1"},
    {"targetLabel", "Label2"},     {"targetEdit", "Edit2"},        {"targetButton", "Button2"},
    {"fileSizeLabel", "Label3"},   {"languageLabel", "Label4"},    {"languageEdit", "Edit4"},
    {"pictureSizeEdit", "Edit3"},  {"aspectCombo", "ComboBox2"},   {"tvStandardCombo", "ComboBox1"},
    {"memo", "Memo1"},             {"startButton", "Button4"},     {"makeIsoCheck", "CheckBox1"},
    {"burnIsoCheck", "CheckBox2"}, {"closeButton", "Button3"},
};

template <std::size_t N>
void rename(QWidget& window, const ControlName (&names)[N])
{
    // All are looked up first: two controls of a window may swap names (aspectCombo is ComboBox2
    // in the dialog, tvStandardCombo ComboBox1).
    QWidget* controls[N];
    for (std::size_t i = 0; i < N; ++i) {
        // findChild searches all descendants, not only direct children, and returns the first
        // widget whose objectName matches.
        controls[i] = window.findChild<QWidget*>(QString::fromLatin1(names[i].intent));
        // A missing control throws before any control is renamed, so a failed call leaves every
        // name as it was.
        if (!controls[i])
            throw std::logic_error(std::string("no control named ") + names[i].intent);
    }
    for (std::size_t i = 0; i < N; ++i)
        controls[i]->setObjectName(QString::fromLatin1(names[i].original));
}

} // namespace

void NameMainWindowControls(QWidget& window)
{
    rename(window, kMainWindow);
    // A second call on the same window throws, since no control answers to its code name any more.
    window.setObjectName(QStringLiteral("TForm1"));
}

void NameAuthoringDialogControls(QWidget& window)
{
    rename(window, kAuthoringDialog);
    window.setObjectName(QStringLiteral("TForm2"));
}
