// Renders the basic controls offscreen in each theme family, light and dark, into PNG files
// (for looking at: TAVELUNE_GALLERY_DIR, default ./gallery), then times one reseed of the
// running theme and the scheme generation alone.
#include "common/util/color/scheme_tonal_spot.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/active_audio_signal_indicator.h"
#include "common/view/controls/common_check_box.h"
#include "common/view/controls/common_switch.h"
#include "common/view/controls/error_body.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/linear_progress.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/controls/search_input.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/frame/header_bar.h"
#include "common/view/frame/spaced_divider.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/localization_scope.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Returns a hidden window without a parent: the caller shows and deletes it, and the widgets in
// its layouts go with it as children. The root StateScope must be set first, since the header bar
// and both error bodies take it.
QWidget* buildGallery() {
    auto* window = new QWidget;
    window->setObjectName(u"Gallery"_s);
    window->setAttribute(Qt::WA_StyledBackground, true);
    window->setAutoFillBackground(true);
    window->resize(1000, 900);
    auto* col = new QVBoxLayout(window);
    col->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(u"Gallery"_s);
    col->addWidget(
        new HeaderBar(StateScope::root(), title, {new SearchButton([] {})}, false, false));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(20, 10, 20, 10);
    grid->setSpacing(12);
    int row = 0;
    // Fills the next grid row from column 0. All rows share the grid's columns, so one wide
    // control widens its column for every row.
    auto addRow = [&](QList<QWidget*> widgets) {
        int c = 0;
        for (QWidget* w : widgets) grid->addWidget(w, row, c++);
        ++row;
    };
    // The variant is a dynamic property, set before the button is first shown: style sheet
    // selectors on a property are matched when the widget is polished, and a later change would
    // need a new polish. Null leaves the property unset.
    auto button = [](const QString& text, const char* variant) {
        auto* b = new QPushButton(text);
        if (variant) b->setProperty("variant", QString::fromUtf8(variant));
        return b;
    };
    auto* disabled = button(u"Disabled"_s, "elevated");
    disabled->setEnabled(false);
    addRow({button(u"Text"_s, nullptr), button(u"Outlined"_s, "outlined"),
            button(u"Elevated"_s, "elevated"), button(u"Delete"_s, "outlinedError"), disabled});
    QList<QWidget*> icons;
    for (auto getter :
         {&Iconz::playFilled, &Iconz::pause, &Iconz::heart, &Iconz::starFilled, &Iconz::settings}) {
        auto* b = new QToolButton;
        b->setIcon(Iconz::icon(getter()));
        icons << b;
    }
    addRow(icons);
    auto* search = new SearchInput(u"search text"_s);
    search->setPlaceholderText(u"Search"_s);
    auto* field = new QLineEdit;
    field->setPlaceholderText(u"Plain field"_s);
    addRow({search, field, new CommonCheckBox(true, [](bool) {}),
            new CommonSwitch(true, [](bool) {}), new CommonSwitch(false, [](bool) {})});
    // Only p1 gets a value; the second Progress in the row stays as constructed, so the picture
    // holds both.
    auto* p1 = new Progress;
    p1->setValue(0.6);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(40);
    auto* linear = new LinearProgress;
    addRow({p1, new Progress, linear, slider, new ActiveAudioSignalIndicator});
    auto* time = new QTimeEdit(QTime(22, 30));
    time->setDisplayFormat(u"HH:mm"_s);
    auto* vertical = new QSlider(Qt::Vertical);
    vertical->setValue(70);
    // A vertical slider's size policy takes spare height, so the fixed 80 keeps this row compact.
    vertical->setFixedHeight(80);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(80);
    addRow({time, vertical, line});
    addRow({new TapAbleText(u"Tappable artist"_s, [] {}), new SpacedDivider(5)});
    col->addLayout(grid);

    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(20, 0, 20, 20);
    ConfirmationDialogSpec spec;
    spec.title = u"Delete playlist?"_s;
    spec.content = u"The playlist and its order are removed. The titles stay in the library."_s;
    spec.modalLevel = ModalLevel::warning;
    auto* dialog = new ConfirmationDialogView(spec);
    // The dialog keeps its 480 px and, through AlignTop, its own height. At a window width of 1000
    // the margins leave 960, and the error body, with stretch 1, gets the other 480 less the
    // spacing.
    dialog->setFixedWidth(480);
    lower->addWidget(dialog, 0, Qt::AlignTop);
    lower->addWidget(
        new ErrorBody(StateScope::root().services(),
                      std::make_exception_ptr(std::runtime_error("Server unavailable")), {}, [] {}),
        1);
    col->addLayout(lower);
    RetryCapsule capsule{.id = u"gallery"_s, .onRetry = [] {}, .autoRetry = false};
    col->addWidget(new ErrorRetryBody(
        StateScope::root(), std::make_exception_ptr(std::runtime_error("Offline")), capsule));
    return window;
}

// Puts the looks one after another on the shared controller and grabs a newly built gallery under
// each. The controller keeps the inputs of the last look, verdel-dark, and the reseed benchmark
// starts from them.
void renderGallery(ThemeController& controller, const QString& dir) {
    QDir().mkpath(dir);
    const struct {
        const char* name;
        bool verdel;
        bool dark;
    } looks[] = {{"seed-light", false, false},
                 {"seed-dark", false, true},
                 {"verdel-light", true, false},
                 {"verdel-dark", true, true}};
    for (const auto& look : looks) {
        ThemeInputs in;
        in.useVerdelTheme = look.verdel;
        in.themeIndex = look.dark ? 2 : 1;
        // Set before the gallery is built, so whatever a control reads from the theme while it is
        // constructed belongs to this look.
        controller.setInputs(in);
        QWidget* gallery = buildGallery();
        gallery->show();
        // No event loop is running yet, so layout and paint events are delivered here by hand.
        // Several passes are made because handling one event can post others.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // The 60 seconds outlast the few event passes before the grab, so the toast is still up
        // when the picture is taken.
        BuildContextX::toast(gallery, u"Added to Queue: Artist - Title"_s,
                             ToastAction{u"Queue"_s, [] {}}, std::chrono::seconds(60), true);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        const QString file = dir + u'/' + QString::fromUtf8(look.name) + u".png"_s;
        gallery->grab().save(file);
        std::printf("gallery: %s\n", qPrintable(file));
        // Deleted before the next look is set, so that change has no old gallery to restyle.
        delete gallery;
    }
}

// One reseed of the running application with a page of controls on screen: the scheme of
// the new seed, the palette and, when it changed, the style sheet.
void BM_ReseedRunningTheme(benchmark::State& state) {
    // Relies on main having registered the controller. The page is built and first shown outside
    // the timed loop, so its construction is not measured.
    auto* controller = ServiceRegistry::instance().peek<ThemeController>();
    QWidget* page = buildGallery();
    page->show();
    QCoreApplication::processEvents();
    QRgb seed = 0xFF204080;
    for (auto _ : state) {
        ThemeInputs in = controller->inputs();
        // The unsigned product wraps at 32 bits and the OR makes the colour opaque: 0xFF204080 is
        // followed by 0xFF62A6B9. The sequence is the same in each run.
        seed = (seed * 1103515245u + 12345u) | 0xFF000000u;  // a new cover, a new colour
        in.playerColor = QColor::fromRgba(seed);
        controller->setInputs(in);
        // Inside the timed loop on purpose: the layout and paint events that the new theme posts
        // count towards the iteration that caused them, instead of piling up for a later one.
        QCoreApplication::processEvents();
    }
    delete page;
}
BENCHMARK(BM_ReseedRunningTheme)->Unit(benchmark::kMillisecond);

// Needs no page and no controller, so set beside the reseed time it shows how much of that goes
// into the scheme itself. It starts from the same seed with the same step, and so meets the same
// colours in the same order.
void BM_TonalSpotSchemeFromSeed(benchmark::State& state) {
    QRgb seed = 0xFF204080;
    for (auto _ : state) {
        seed = (seed * 1103515245u + 12345u) | 0xFF000000u;
        // The result is not used otherwise, and without this the compiler could drop the work
        // being timed.
        benchmark::DoNotOptimize(SchemeTonalSpot::build(seed, false));
    }
}
BENCHMARK(BM_TonalSpotSchemeFromSeed)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed. It also replaces a value from the caller's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    StateScope scope;
    // The root scope has to be in place before the first gallery is built, and the controller
    // registered before the benchmarks look it up.
    StateScope::setRoot(&scope);
    auto controller = std::make_shared<ThemeController>();
    ServiceRegistry::instance().registerInstance(controller);
    controller->install(&app);
    const QString dir = qEnvironmentVariableIsSet("TAVELUNE_GALLERY_DIR")
                            ? qEnvironmentVariable("TAVELUNE_GALLERY_DIR")
                            : u"gallery"_s;
    // Runs before the benchmark options are parsed, so the pictures are written whatever filter is
    // given.
    renderGallery(*controller, dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Clears the root pointer while scope is still alive, and drops the registry's reference to
    // the controller while the QApplication still exists. The local shared_ptr, declared after
    // app, is released before it too.
    StateScope::setRoot(nullptr);
    ServiceRegistry::instance().reset();
    return 0;
}
