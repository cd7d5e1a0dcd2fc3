/*
 * Holds the display texts of three sets of kinds and finds them by number. The three lookups hand
 * their table to one shared template, which checks the number against the table's own size before
 * reading it.
 */
#include "PEConstantes.h"

// The position in the table is the kind's number, so moving or removing a text renames the kinds
// after it. The size is repeated in the header and must change with it. Entry 0 is empty, so a
// caller can't tell kind 0 from an unknown one.
const QString NomesTipoExtrato[18] = {QString(),
                                      QStringLiteral("Saque Manual"),
                                      QStringLiteral("Depósito Manual"),
                                      QStringLiteral("Saque Transferência"),
                                      QStringLiteral("Depósito Transfêrencia"),
                                      QStringLiteral("Depósito na Baixa"),
                                      QStringLiteral("Saque na Baixa"),
                                      QStringLiteral("Saque do Cheque"),
                                      QStringLiteral("Dep. Canc. de Baixa"),
                                      QStringLiteral("Saque Canc. Baixa"),
                                      QStringLiteral("Dep. Canc de Cheque"),
                                      QStringLiteral("Saque CPMF"),
                                      QStringLiteral("Recebimento Via Cheque"),
                                      QStringLiteral("Saque Canc. Receb. Cheque"),
                                      QStringLiteral("Dep. Canc. CPMF"),
                                      QStringLiteral("Desc. em Aberto"),
                                      QStringLiteral("Desc. Efetivado"),
                                      QStringLiteral("Devolução de Desconto")};

const QString NomesTipoData[6] = {QStringLiteral("Nula"),    QStringLiteral("Sistema"),
                                  QStringLiteral("Baixa"),   QStringLiteral("Vencimento"),
                                  QStringLiteral("Emissão"), QStringLiteral("Previsão de Baixa")};

// The position is also the number in the text: 3 gives "Valor Opcional 3", and 0 is the original
// value.
const QString NomesTipoValor[9] = {QStringLiteral("Valor Original"),   QStringLiteral("Valor Opcional 1"),
                                   QStringLiteral("Valor Opcional 2"), QStringLiteral("Valor Opcional 3"),
                                   QStringLiteral("Valor Opcional 4"), QStringLiteral("Valor Opcional 5"),
                                   QStringLiteral("Valor Opcional 6"), QStringLiteral("Valor Opcional 7"),
                                   QStringLiteral("Valor Opcional 8")};

namespace {

// N is deduced from the array, so the bound follows the table: with 18 statement kinds 17 is the
// last one found, while 18 and -1 give an empty text.
template <int N> QString PEConstantesNome(const QString (&Nomes)[N], int Tipo)
{
  return Tipo >= 0 && Tipo < N ? Nomes[Tipo] : QString();
}

}  // namespace

QString NomeTipoExtrato(int Tipo) { return PEConstantesNome(NomesTipoExtrato, Tipo); }
QString NomeTipoData(int Tipo) { return PEConstantesNome(NomesTipoData, Tipo); }
QString NomeTipoValor(int Tipo) { return PEConstantesNome(NomesTipoValor, Tipo); }
