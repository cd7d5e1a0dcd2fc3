/*
 * Keeps a registry of numbering classes by code and produces movement numbers through the class
 * asked for. GeraNumeroMov finds the class, copies the movement's data into that shared instance
 * and has it write the number, so the data must be set before each call of GeraNumero. A revision
 * is worked out from the current number's text alone. A new number also needs the database, for
 * the class code and for the supplier's next free sequence.
 */
#include "MDNumeroMov.h"
#include "PlenorbQX.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <map>

namespace {

using TNumeroMovRegistro = std::map<QString, std::unique_ptr<TNumeroMov>>;

// An empty registry is refilled with the built-in class on the next access, so a lookup after
// LiberaNumeracoesMov still finds code "1".
TNumeroMovRegistro& NumeroMovRegistro()
{
  static TNumeroMovRegistro registro;
  if (registro.empty()) {
    auto dorix = std::make_unique<TNumeroMovDorix>();
    dorix->Inicializa();
    const QString codigo = dorix->Codigo();
    registro.emplace(codigo, std::move(dorix));
  }
  return registro;
}

// Left-padded with "0" to the width, or cut to it.
QString NumeroMovAjusta(const QString& Texto, int Largura) { return Texto.left(Largura).rightJustified(Largura, u'0'); }

}  // namespace

void RegistraNumeracaoMov(const TNumeroMovClasse& Classe)
{
  std::unique_ptr<TNumeroMov> n = Classe();
  n->Inicializa();
  const QString codigo = n->Codigo();
  // The registry access puts the built-in class in place first, so a new class of code "1"
  // replaces it. A pointer got earlier for the replaced code must not be used afterwards.
  NumeroMovRegistro()[codigo] = std::move(n);
}

TNumeroMov* NumeracaoMov(const QString& Codigo)
{
  TNumeroMovRegistro& r = NumeroMovRegistro();
  const auto it = r.find(Codigo);
  return it == r.end() ? nullptr : it->second.get();
}

void LiberaNumeracoesMov() { NumeroMovRegistro().clear(); }

void ListaNumeracoesMov(TDataSet* Tabela)
{
  for (const auto& [codigo, classe] : NumeroMovRegistro()) {
    Tabela->Append();
    Tabela->Fields(0)->SetAsString(codigo);
    Tabela->Fields(1)->SetAsString(classe->Descricao());
    Tabela->Post();
  }
  Tabela->First();
}

void GeraNumeroMov(bool Novo, const QString& Classe, const QString& NumeroAtual, QString& Resultado,
                   const QDateTime& DataMovimento, int IdClassMov, int CodColCfo, const QString& CodCfo,
                   const QString& Serie)
{
  // Cleared first, so a return without a number leaves the result empty.
  Resultado.clear();
  TNumeroMov* n = NumeracaoMov(Classe);
  if (!n)
    throw Exception(QStringLiteral("Numeração de movimento \"%1\" não registrada.").arg(Classe));
  auto* dorix = dynamic_cast<TNumeroMovDorix*>(n);
  if (!dorix)
    return;
  dorix->DataMovimento = DataMovimento;
  dorix->NumeroAtual = NumeroAtual;
  dorix->Serie = Serie;
  dorix->CodCfo = CodCfo;
  dorix->CodColCfo = qint16(CodColCfo);
  dorix->IdClassMov = qint16(IdClassMov);
  dorix->GeraNumero(Novo, Resultado);
}

void TNumeroMovDorix::GeraNumero(bool Novo, QString& Resultado)
{
  if (!Novo) {
    // The mask has 22 characters: year at 0-3, class at 5-6, supplier at 8-13, sequence at 15-17
    // and revision at 19-21. The fixed positions below hold only at this length.
    // "2024.01.000123.005.002" becomes "2024.01.000123.005.003".
    if (NumeroAtual.size() != Mascara().size())
      return;
    bool ok = false;
    const int revisao = NumeroAtual.mid(19, 3).toInt(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(NumeroAtual.mid(19, 3)));
    Resultado = NumeroAtual.left(19) + NumeroMovAjusta(QString::number(revisao + 1), 3);
    return;
  }
  const QString ano = QString::number(DataMovimento.date().year()).rightJustified(4, u'0');
  QString classe = ExecSQLValor(QStringLiteral("SELECT CODCLASSMOV FROM TCLASSMOV WHERE IDCLASSMOV = :1"),
                                {int(IdClassMov)}, QString())
                       .toString();
  if (classe.isEmpty())
    classe = QStringLiteral("00");
  // Code "7" becomes "07" and "ABC" becomes "AB", which keeps the later parts at their positions.
  classe = classe.left(2).rightJustified(2, u'0');
  const QString fornecedor = NumeroMovAjusta(CodCfo, 6);
  const QString sequencia = NumeroMovAjusta(QString::number(ProximoSequencial(ano, fornecedor)), 3);
  Resultado = ano + u'.' + classe + u'.' + fornecedor + u'.' + sequencia + QStringLiteral(".000");
}

int TNumeroMovDorix::ProximoSequencial(const QString& Ano, const QString& Fornecedor)
{
  const int coligada = PlenorbQX()->CodColigada;
  const int ano = Ano.toInt();
  // The count is just a starting point for the search: with 3 numbers in the year it begins at
  // 003, with none at 000.
  int candidato = qint16(
      ExecSQLValor(QStringLiteral("SELECT COUNT(DISTINCT(NUMEROMOV)) NUMERO FROM TMOV WHERE (CODCOLIGADA = "
                                  ":CODCOLIGADA) AND (CODCOLCFO = :CODCOLCFO) AND ((CODCFO = :CODCFO) OR  (NUMEROMOV "
                                  "LIKE :FORNECEDOR)) AND (DATAMOVIMENTO >= :DATAINICIAL) AND (DATAMOVIMENTO <= "
                                  ":DATAFINAL) AND (SERIE = :SERIE)"),
                   {coligada, int(CodColCfo), CodCfo, QStringLiteral("%.") + Fornecedor + QStringLiteral(".%"),
                    QDateTime(QDate(ano, 1, 1), QTime(0, 0)), QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59)), Serie},
                   0)
          .toInt());
  for (;; ++candidato) {
    // The two "_" accept any two-character class and the "%" any revision, so a sequence used
    // under one class is skipped for the others too.
    const QString prefixo = Ano + QStringLiteral(".__.") + Fornecedor + u'.' +
                            QString::number(candidato).rightJustified(3, u'0') + QStringLiteral(".%");
    if (ExistsSQL(QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE (CODCOLIGADA = :1) AND (NUMEROMOV LIKE :2) AND "
                                 "(SERIE = :3)"),
                  {coligada, prefixo, Serie}))
      continue;
    // a counter per sequence: only the first request that draws it gets the sequence
    const QString chave = QStringLiteral("NUMEROMOV.%1.%2.%3.%4").arg(Serie, Ano, Fornecedor).arg(candidato);
    if (QXSAutoInc()->NextValueFor(coligada, PlenorbQX()->CodSistema, chave) == 1)
      return candidato;
  }
}
