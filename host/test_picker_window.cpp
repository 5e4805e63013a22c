#include "test_picker_window.h"

#ifdef TAVELUNE_TEST_SEAMS
#include "common/data/directory_country.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/pickers/country_auto_complete.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#endif

void TestPickerWindow::showIfAsked() {
#ifdef TAVELUNE_TEST_SEAMS
    if (qEnvironmentVariable("TAVELUNE_TEST_SHOW_PICKER") != QStringLiteral("country")) return;
    // After the main window, so that the theme is in place and the window is found first.
    QTimer::singleShot(3000, [] {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAutoFillBackground(true);
        window->setWindowTitle(QStringLiteral("Picker: country"));
        window->resize(420, 560);
        // Placed before it shows: the pop-up opens under the field where the window is.
        window->move(300, 60);
        auto* layout = new QVBoxLayout(window);
        CountryAutoComplete::Params params;
        params.countries = QList<DirectoryCountry>(DirectoryCountries::all().begin(),
                                                   DirectoryCountries::all().end());
        params.favoriteCountryCodes = {QStringLiteral("de"), QStringLiteral("fr")};
        params.field.width = 335;
        auto* picker = new CountryAutoComplete(std::move(params), window);
        layout->addWidget(picker, 0, Qt::AlignTop | Qt::AlignHCenter);
        layout->addStretch();
        window->show();
        picker->field()->lineEdit()->setFocus();
        picker->field()->openPopup();
    });
#endif
}
