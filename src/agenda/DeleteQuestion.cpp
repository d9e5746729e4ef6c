/*
 * Builds the delete confirmation question: a draw from 0 to 13 picks one of eight closing phrases,
 * which follows the quoted description.
 */
#include "agenda/DeleteQuestion.h"

#include <QRandomGenerator>

namespace vk::deletequestion {

QString closingPhrase(int drawn)
{
    static const char *const Phrases[] = {
        "\", mi assicuri che dopo non piangerai?",
        "\", sicuro che sia una buona idea?",
        "\", ci hai pensato bene?",
        "\", potrai vivere con questo rimorso?",
        "\", devi proprio farlo adesso?",
        "\", sei sicuro che non merita un'altra possibilità?",
        "\", ti rendi conto?",
        "\", sei a conoscenza delle conseguenze?",
    };
    // Folds any int into 0..13, negatives included: -1 gives ((-1 % 14) + 14) % 14 = 13.
    const int n = ((drawn % DrawCount) + DrawCount) % DrawCount;
    // Draws 8..13 reuse phrases 0..5, so 10 gives phrase 2.
    return QString::fromUtf8(Phrases[n < 8 ? n : n - 8]);
}

int draw()
{
    return int(QRandomGenerator::global()->bounded(DrawCount));
}

QString text(const QString &description, int drawn)
{
    return QStringLiteral(" Stai per eliminare \"") + description + closingPhrase(drawn);
}

QString text(const QString &description)
{
    return text(description, draw());
}

} // namespace vk::deletequestion
