#pragma once

#include "authoring/BurnSettings.h"
#include "check/DiscCheck.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "disc/DiscRun.h"
#include "windows/HandlerGuard.h"
#include "windows/PlatformServices.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class DiscCheckTree;
class DiscFillBar;
class DiscMenuPanel;
class DiscTitleModel;
class DiscTitleView;
class DiscTrackList;
class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

// The disc window: several videos on one disc. The titles in the order they play, the disc's
// settings, the plan's prediction before anything is encoded, and the run that makes the disc
// with its progress and the tools' log. Laid out as today's desktop programs are (resizable,
// its size and place kept between runs), unlike the two fixed windows.
class DiscWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DiscWindow(PlatformServices services, QWidget* parent = nullptr);
    // A run still going is ended with the window.
    ~DiscWindow() override;

    // The titles (with their facts) and the settings as the controls hold them.
    DiscProject project() const;
    // The plan of project(), as the window shows it.
    const DiscPlan& plan() const { return plan_; }
    // The project file the window was opened from or saved to; empty for a new one.
    const QString& projectFile() const { return projectFile_; }
    bool hasUnsavedChanges() const { return isWindowModified(); }
    bool isRunning() const { return run_ != nullptr; }
    // A disc picked by "Check a disc..." is being played by the check.
    bool isChecking() const { return check_ != nullptr; }
    // The disc "Play the disc" opens: the last one made or checked; empty when there is none.
    const QString& playableDisc() const { return playableDisc_; }
    DiscTitleModel& titleModel() { return *model_; }
    DiscMenuPanel& menuPanel() { return *menuPanel_; }

    // What the program was started with (`tamsel --disc FILE...`) or dropped on the window: a
    // project file is opened, videos become titles before row (-1: at the end).
    void takeFiles(const QStringList& files, int before = -1);

    // Handlers, by control (docs/controls.md maps them).
    void addVideos();
    // Probes each file; one that cannot be probed is refused with a box that names it.
    // Returns how many became titles.
    int addSources(const QStringList& files, int before = -1);
    void removeSelectedTitles();
    void moveSelectedTitles(int step);
    void pickTarget();
    void openProject();
    // False when the project could not be opened (a box says why) or the user kept the changes.
    bool openProjectFile(const QString& file);
    // False when nothing was saved.
    bool saveProject();
    bool saveProjectAs();
    void makeDisc();
    void breakRun();
    // Asks for a DVD folder (its VIDEO_TS.IFO) or an image and checks it in the background
    // (DiscWindowCheck.cpp).
    void checkDisc();
    void checkDiscAt(const QString& disc);
    void stopCheck();
    // A check's result in the check panel; a disc that could be read becomes the one to play.
    void showCheckReport(const DiscCheckReport& report);
    // Opens the playable disc in the desktop's DVD player, or says why it cannot.
    void playDisc();
    // The plan of what the window holds, shown in the bar, the list and the plan's lines.
    void refreshPlan();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs a handler; an error it raises is shown in the error box.
    template <typename Handler>
    void guarded(Handler&& handler)
    {
        RunGuarded(services_.dialogs, this, std::forward<Handler>(handler));
    }
    // The controls, panel by panel (DiscWindowControls.cpp).
    struct ActionLook {
        const char* objectName;
        QString text;
        QString toolTip; // the shortcut is added to it
        QList<QKeySequence> shortcuts;
        const char* icon; // a theme icon's name, or null
    };
    QAction* makeAction(const ActionLook& look, std::function<void()> handler);
    void buildActions();
    void buildToolBar();
    void buildMenus();
    void buildControls();
    QWidget* buildTitleList();
    QWidget* buildSettingsPanel();
    QWidget* buildDiscGroup();
    void addCapacityRow(QFormLayout* form);
    void addBitrateRows(QFormLayout* form);
    void addOutputRows(QFormLayout* form);
    QWidget* buildTracksGroup();
    void addPlanPanel(QVBoxLayout* layout);
    void addRunPanel(QVBoxLayout* layout);
    QWidget* buildLogPane();
    void connectHandlers();
    void restoreLook();
    void saveLook() const;

    DiscSettings settingsFromControls() const;
    void showSettings(const DiscSettings& settings);
    void onCapacityChosen();
    void onBitrateModeChosen();
    void onProjectEdited();
    void updateTitleActions();
    void updateWindowTitle();
    void setClean();
    // The titles' facts read again from their sources; the error names the first that failed.
    std::optional<QList<DiscTitle>> probeTitles(const QList<DiscTitle>& titles, QString* error) const;
    bool askToDropChanges();

    void setRunning(bool running);
    QWidget* buildBottomTabs();
    QWidget* buildCheckPanel();
    void onCheckFinished(const DiscCheckReport& report);
    void setPlayableDisc(const QString& disc);
    void updateCheckActions();
    void onRunFinished(const DiscRun::Result& result);
    void addLogLine(const QString& line);
    // The track list shows the one selected title's tracks; Apply to all carries its choice.
    void showTitleTracks();
    void applyTracksToAll(const TitleTrackChoice& choice);

    PlatformServices services_;
    DiscTitleModel* model_ = nullptr;
    DiscTitleView* titleList_ = nullptr;
    DiscPlan plan_;
    QString projectFile_;
    bool showing_ = false; // settings being put into the controls: not an edit
    DiscRun* run_ = nullptr;
    DiscCheck* check_ = nullptr;
    QString playableDisc_;
    BurnSettings burner_;

    QAction* addVideosAction_ = nullptr;
    QAction* removeTitlesAction_ = nullptr;
    QAction* moveUpAction_ = nullptr;
    QAction* moveDownAction_ = nullptr;
    QAction* openProjectAction_ = nullptr;
    QAction* saveProjectAction_ = nullptr;
    QAction* saveProjectAsAction_ = nullptr;
    QAction* makeDiscAction_ = nullptr;
    QAction* breakAction_ = nullptr;
    QAction* checkDiscAction_ = nullptr;
    QAction* playDiscAction_ = nullptr;
    QAction* closeAction_ = nullptr;

    QWidget* settingsPanel_ = nullptr;
    QLineEdit* discNameEdit_ = nullptr;
    QComboBox* tvStandardCombo_ = nullptr;
    QComboBox* capacityCombo_ = nullptr;
    QLineEdit* capacityBytesEdit_ = nullptr;
    QRadioButton* fillDiscRadio_ = nullptr;
    QRadioButton* fixedBitrateRadio_ = nullptr;
    QSpinBox* bitrateSpin_ = nullptr;
    QCheckBox* twoPassCheck_ = nullptr;
    QComboBox* qualityCombo_ = nullptr;
    QLineEdit* targetEdit_ = nullptr;
    QPushButton* targetBrowseButton_ = nullptr;
    QCheckBox* makeIsoCheck_ = nullptr;
    QCheckBox* burnCheck_ = nullptr;
    DiscMenuPanel* menuPanel_ = nullptr;
    DiscTrackList* trackList_ = nullptr;
    DiscFillBar* fillBar_ = nullptr;
    QLabel* planLabel_ = nullptr;
    QLabel* warningsLabel_ = nullptr;
    QPushButton* makeDiscButton_ = nullptr;
    QPushButton* breakButton_ = nullptr;
    QPushButton* playDiscButton_ = nullptr;
    QProgressBar* discProgressBar_ = nullptr;
    QLabel* timeLeftLabel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QPlainTextEdit* logPane_ = nullptr;
    QTabWidget* bottomTabs_ = nullptr;
    QLabel* checkSummaryLabel_ = nullptr;
    QPushButton* stopCheckButton_ = nullptr;
    DiscCheckTree* checkTree_ = nullptr;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* contentSplitter_ = nullptr;
};

// The project file filter of the open and save dialogs.
inline const QString kDiscProjectFilter = QStringLiteral("Tamsel disc projects (*.tamseldisc);;All files (*)");
// What "Check a disc..." lists: images, and the VIDEO_TS.IFO that stands for its DVD folder.
inline const QString kDiscToCheckFilter =
    QStringLiteral("DVD images and folders (*.iso *.ISO VIDEO_TS.IFO video_ts.ifo);;All files (*)");
// The videos the add dialog lists first.
inline const QString kVideoFilter =
    QStringLiteral("Videos (*.mp4 *.m4v *.mkv *.webm *.avi *.mov *.mpg *.mpeg *.vob *.ts *.mts *.m2ts *.wmv *.flv "
                   "*.3gp *.ogv *.dv);;All files (*)");
