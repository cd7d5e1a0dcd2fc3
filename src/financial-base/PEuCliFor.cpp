#include "PEuCliFor.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTextStream>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

namespace {

// The company condition of a single-record check, with the company bound at :1.
QString CliForEscopo(bool PropriaColigada)
{
  return PropriaColigada && !ParametrosPecuno()->AceitaCfoGlobal
             ? QStringLiteral("CODCOLIGADA = :1")
             : QStringLiteral("(CODCOLIGADA = 0 OR CODCOLIGADA = :1)");
}

// The company condition of a whole-table check.
QString CliForEscopoTabela(bool IncluiGlobal)
{
  return IncluiGlobal ? QStringLiteral("(CODCOLIGADA = 0 OR CODCOLIGADA = :1)") : QStringLiteral("CODCOLIGADA = :1");
}

QString CliForMensagem(const QString& CodCfo, const char* Texto)
{
  return QStringLiteral("O cliente/fornecedor %1 ").arg(CodCfo) + QString::fromUtf8(Texto);
}

void CliForAvisa(bool Avisa, const QString& Mensagem)
{
  if (Avisa)
    MessageDlg(Mensagem, mtWarning, mbOK);
}

// The current row is another record than (CodColigada, CodCfo).
bool CliForOutroRegistro(TDataSet* Q, int CodColigada, const QString& CodCfo)
{
  return Q->FieldByName(QStringLiteral("CODCFO"))->AsString() != CodCfo ||
         Q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() != CodColigada;
}

// The repetitions found, other records than (CodColigada, CodCfo) when Proprio is set: the
// first one the parameters forbid is raised, else the first one is shown with Avisa. Every
// row counts, not only the first.
void CliForRepetido(TDataSet* Q, int CodColigada, const QString& CodCfo, bool Proprio, const char* Texto,
                    const std::function<bool(const QString& PessoaFisOuJur)>& Proibido, bool Avisa)
{
  QString primeiro;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    if (Proprio && !CliForOutroRegistro(Q, CodColigada, CodCfo))
      continue;
    const QString codigo = Q->FieldByName(QStringLiteral("CODCFO"))->AsString();
    if (Proibido(Q->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString()))
      throw Exception(CliForMensagem(codigo, Texto));
    if (primeiro.isNull())
      primeiro = codigo;
  }
  if (!primeiro.isNull())
    CliForAvisa(Avisa, CliForMensagem(primeiro, Texto));
}

// Whole-table check: the repeated values of the first query; for each, the codes holding
// it, written to the log after the question.
struct TCliForRelatorio {
  QString Pergunta, Arquivo, Cabecalho;
  std::function<QString(TDataSet*)> Titulo;
  std::function<std::unique_ptr<TQXSQuery>(TDataSet*)> Codigos;
};

bool CliForVerificaTabela(TDataSet* Repetidos, const TPerguntaCliFor& Pergunta, const TCliForRelatorio& R)
{
  if (Repetidos->IsEmpty())
    return true;
  if (!Pergunta || Pergunta(R.Pergunta) != mrYes)
    return false;
  QFile arquivo(ArquivoLogCliFor(R.Arquivo));
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
  QTextStream out(&arquivo);
  const QLocale local(QLocale::Portuguese, QLocale::Brazil);
  out << R.Cabecalho << local.toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss")) << "\n\n";
  for (Repetidos->First(); !Repetidos->Eof(); Repetidos->Next()) {
    out << R.Titulo(Repetidos) << "\n";
    const auto codigos = R.Codigos(Repetidos);
    for (codigos->First(); !codigos->Eof(); codigos->Next())
      out << "      " << codigos->FieldByName(QStringLiteral("CODCFO"))->AsString()
          << (codigos->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0 ? "Global" : "") << "\n";
    out << "\n";
  }
  out.flush();
  arquivo.close();
  MostraNoBlocoDeNotas(arquivo.fileName());
  return false;
}

// A whole number written with digits only (leading zeros allowed).
bool CliForCodigoNumerico(const QString& Codigo, qint64& Valor)
{
  const QString t = Codigo.trimmed();
  if (t.isEmpty() || t.size() > 18)
    return false;
  for (QChar c : t)
    if (c < u'0' || c > u'9')
      return false;
  Valor = t.toLongLong();
  return true;
}

}  // namespace

void ConsisteCgcDuplicado(int, const QString& CodCfo, const QString& Cgc, bool PropriaColigada, bool Avisa)
{
  if (Cgc.trimmed().isEmpty())
    return;
  QString sql = QStringLiteral("SELECT CODCOLIGADA,CODCFO,PESSOAFISOUJUR FROM FCFO WHERE \n") +
                CliForEscopo(PropriaColigada) + QStringLiteral("\n AND CGCCFO = :2");
  QVariantList valores{QXSApplication()->GetCodColigada(), Cgc};
  if (!CodCfo.isEmpty()) {
    sql += QStringLiteral("\n AND CODCFO <> :3");
    valores << CodCfo;
  }
  const auto q = OpenSQLQuery(sql, valores);
  CliForRepetido(
      q.get(), 0, CodCfo, false, " já está cadastrado com este CNPJ.",
      [](const QString& Pessoa) {
        return Pessoa == QLatin1String("F") ? ParametrosPecuno()->CPFUnico : ParametrosPecuno()->CNPJUnico;
      },
      Avisa);
}

void ConsisteCgcDuplicadoRural(int CodColigada, const QString& CodCfo, const QString& Cgc, const QString& InscrEstadual,
                               bool PropriaColigada, bool Avisa)
{
  if (Cgc.trimmed().isEmpty())
    return;
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA,CODCFO,PESSOAFISOUJUR,PRODUTORRURAL FROM FCFO "
                                  "WHERE \n") +
                       CliForEscopo(PropriaColigada) + QStringLiteral("\n AND CGCCFO = :2\n AND INSCRESTADUAL = :3"),
                   {QXSApplication()->GetCodColigada(), Cgc, InscrEstadual});
  CliForRepetido(
      q.get(), CodColigada, CodCfo, true, " já está cadastrado com este CPF e esta Inscrição Estadual.",
      [](const QString& Pessoa) { return Pessoa == QLatin1String("F") && ParametrosPecuno()->CPFUnico; }, Avisa);
}

void ConsisteCNPJOitoDigitosCliFor(int CodColigada, const QString& CodCfo, const QString& Raiz, bool PropriaColigada,
                                   bool Avisa)
{
  if (Raiz.trimmed().isEmpty() || !ParametrosPecuno()->CNPJOitoDigitosUnicos)
    return;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA,CODCFO,PESSOAFISOUJUR FROM FCFO WHERE \n") +
                                  CliForEscopo(PropriaColigada) + QStringLiteral("\n AND CGCCFO LIKE :2"),
                              {QXSApplication()->GetCodColigada(), Raiz + QLatin1Char('%')});
  CliForRepetido(
      q.get(), CodColigada, CodCfo, true, " já está cadastrado com um CNPJ contendo estes oito primeiros dígitos. ",
      [](const QString& Pessoa) { return Pessoa == QLatin1String("J"); }, Avisa);
}

void ConsisteCgcCeiDuplicado(int, const QString& CodCfo, const QString& Cgc, const QString& Cei, bool PropriaColigada)
{
  if (Cgc.trimmed().isEmpty() || !ParametrosPecuno()->CNPJIgualSeCEIDiferente)
    return;
  const int coligada = QXSApplication()->GetCodColigada();
  const auto q = OpenSQLQuery(PropriaColigada ? QStringLiteral("SELECT CODCOLIGADA, CODCFO FROM FCFO WHERE "
                                                               "CODCOLIGADA = :1 AND CGCCFO = :2 AND CEI = :3")
                                              : QStringLiteral("SELECT CODCOLIGADA, CODCFO FROM FCFO WHERE "
                                                               "(CODCOLIGADA = 0 OR CODCOLIGADA = :1) AND       "
                                                               "CGCCFO = :2 AND CEI = :3"),
                              {coligada, Cgc, Cei});
  // passes only when the one row found is this record; the message names another one
  QString outro;
  int linhas = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    ++linhas;
    if (outro.isNull() && CliForOutroRegistro(q.get(), coligada, CodCfo))
      outro = q->FieldByName(QStringLiteral("CODCFO"))->AsString();
  }
  if (linhas == 0 || (linhas == 1 && outro.isNull()))
    return;
  throw Exception(CliForMensagem(outro.isNull() ? CodCfo : outro, " já está cadastrado com este CNPJ e esse CEI."));
}

bool IdentificacaoEstrangeira(const QString& Cgc, const QString& Cei, const QString& PessoaFisOuJur,
                              const QString& Pais)
{
  if (!Cgc.trimmed().isEmpty())
    return true;
  if (!Pais.trimmed().isEmpty() && Pais.trimmed().toUpper() != QLatin1String("BRASIL"))
    return true;
  if (PessoaFisOuJur != QLatin1String("J"))
    return !ParametrosPecuno()->CPFObrigatorio;
  switch (ParametrosPecuno()->CGCObrigatorio) {
  case 1: return false;
  case 2: return !Cei.trimmed().isEmpty();
  default: return true;
  }
}

QString ArquivoLogCliFor(const QString& Nome) { return QDir(QxInstallRoot()).filePath(Nome); }

bool ConsisteCNPJOitoDigitos(bool IncluiGlobal, const TPerguntaCliFor& Pergunta)
{
  const int coligada = PEDadosApp()->GetCodColigada();
  const QString escopo = CliForEscopoTabela(IncluiGlobal);
  const auto repetidos =
      OpenSQLQuery(QStringLiteral("SELECT SUBSTRING(CGCCFO, 1, 10) AS DIGITOSCNPJ FROM FCFO WHERE ") + escopo +
                       QStringLiteral(" AND NOT (CGCCFO IS NULL) AND PESSOAFISOUJUR = 'J' "
                                      " GROUP BY SUBSTRING(CGCCFO, 1, 10) HAVING COUNT(*) > 1"),
                   {coligada});
  TCliForRelatorio r;
  r.Pergunta = QStringLiteral(
      "Atenção! Já existem clientes/fornecedores cadastrados com CNPJ contendo os oito "
      "primeiros dígitos iguais. Deseja montar um relatório com os códigos duplicados?");
  r.Arquivo = QStringLiteral("Log_CNPJOitoDigitosUnicos.txt");
  r.Cabecalho = QStringLiteral("CONSISTÊNCIA DE CNPJ/CEI COM OS OITO PRIMEIROS DIGITOS DUPLICADOS - ");
  r.Titulo = [](TDataSet* D) {
    return QStringLiteral("Clientes / Fornecedores com os oito primeiros dígitos do CNPJ/CEI = ") +
           D->Fields(0)->AsString() + QStringLiteral(" ");
  };
  r.Codigos = [&](TDataSet* D) {
    return OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA,CODCFO FROM FCFO WHERE ") + escopo +
                            QStringLiteral(" AND CGCCFO LIKE :2"),
                        {coligada, D->Fields(0)->AsString() + QLatin1Char('%')});
  };
  return CliForVerificaTabela(repetidos.get(), Pergunta, r);
}

bool ConsisteCgcCpfDuplicados(const QString& PessoaFisOuJur, bool IncluiGlobal, bool IgnoraProdutorRural,
                              const TPerguntaCliFor& Pergunta)
{
  const int coligada = PEDadosApp()->GetCodColigada();
  const QString escopo = CliForEscopoTabela(IncluiGlobal);
  QString sql = QStringLiteral("SELECT CGCCFO FROM FCFO WHERE ") + escopo +
                QStringLiteral(" AND NOT (CGCCFO IS NULL) AND PESSOAFISOUJUR = :2");
  if (IgnoraProdutorRural)
    sql += QStringLiteral(" AND PRODUTORRURAL <> 'T' ");
  sql += QStringLiteral(" GROUP BY CGCCFO HAVING COUNT(*) > 1");
  const auto repetidos = OpenSQLQuery(sql, {coligada, PessoaFisOuJur});
  const QString nome = PessoaFisOuJur == QLatin1String("J") ? QStringLiteral("CNPJ/CEI") : QStringLiteral("CPF");
  TCliForRelatorio r;
  r.Pergunta = QStringLiteral(
      "Atenção! Já existem clientes/fornecedores cadastrados com o mesmo CNPJ. Deseja montar "
      "um relatório com os códigos duplicados?");
  r.Arquivo = QStringLiteral("LogCGC.txt");
  r.Cabecalho = QStringLiteral("CONSISTÊNCIA DE %1 DUPLICADOS - ").arg(nome);
  r.Titulo = [nome](TDataSet* D) {
    return QStringLiteral("Clientes / Fornecedores com o ") + nome + QStringLiteral(" ") + D->Fields(0)->AsString();
  };
  r.Codigos = [&](TDataSet* D) {
    return OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA,CODCFO FROM FCFO WHERE ") + escopo +
                            QStringLiteral(" AND CGCCFO = :2"),
                        {coligada, D->Fields(0)->AsString()});
  };
  return CliForVerificaTabela(repetidos.get(), Pergunta, r);
}

bool ConsisteCNPJCEIRepetidos(bool IncluiGlobal, const TPerguntaCliFor& Pergunta)
{
  const int coligada = PEDadosApp()->GetCodColigada();
  const QString escopo = CliForEscopoTabela(IncluiGlobal);
  const auto repetidos = OpenSQLQuery(QStringLiteral("SELECT CGCCFO, CEI FROM FCFO  WHERE ") + escopo +
                                          QStringLiteral(" AND NOT (CGCCFO IS NULL) AND PESSOAFISOUJUR = :2 GROUP BY "
                                                         "CGCCFO, CEI  HAVING COUNT(*) > 1"),
                                      {coligada, QStringLiteral("J")});
  TCliForRelatorio r;
  r.Pergunta = QStringLiteral(
      "Atenção! Já existem clientes/fornecedores cadastrados com o mesmo CNPJ e CEI. Deseja "
      "montar um relatório com os códigos duplicados?");
  r.Arquivo = QStringLiteral("LogCNPJCEIRepetidos.txt");
  r.Cabecalho = QStringLiteral("CONSISTÊNCIA DE CNPJ/CEI DUPLICADOS - ");
  r.Titulo = [](TDataSet* D) {
    return QStringLiteral("Clientes / Fornecedores com o CNPJ : %1 - CEI : %2.")
        .arg(D->Fields(0)->AsString(), D->Fields(1)->AsString());
  };
  r.Codigos = [&](TDataSet* D) {
    const QString cei = D->Fields(1)->AsString();
    if (cei.isEmpty())
      return OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, CODCFO FROM FCFO  WHERE ") + escopo +
                              QStringLiteral(" AND CGCCFO = :2 AND CEI IS NULL"),
                          {coligada, D->Fields(0)->AsString()});
    return OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, CODCFO FROM FCFO  WHERE ") + escopo +
                            QStringLiteral(" AND CGCCFO = :2 AND CEI = :3"),
                        {coligada, D->Fields(0)->AsString(), cei});
  };
  return CliForVerificaTabela(repetidos.get(), Pergunta, r);
}

bool DefineProximoCodCfo()
{
  QString noLock;
  GetNoLockHint(noLock);
  const QString sql =
      QStringLiteral("SELECT CODCFO FROM FCFO") + noLock + QStringLiteral(" WHERE (CODCOLIGADA = :1") +
      (ParametrosPecuno()->AceitaCfoGlobal ? QStringLiteral("\nOR CODCOLIGADA = 0)") : QStringLiteral(")"));
  // the highest code as a number: "10" is above "9"
  qint64 maior = 0;
  bool algum = false, numerico = true;
  ForEachSQLRecord(sql, {QXSApplication()->GetCodColigada()}, [&](TDataSet* D) {
    qint64 v = 0;
    algum = true;
    if (!CliForCodigoNumerico(D->Fields(0)->AsString(), v))
      numerico = false;
    else if (v > maior)
      maior = v;
  });
  qint64 proximo = maior + 1;
  if (algum && !numerico) {
    QString resposta;
    if (!InputQuery(QStringLiteral("Último código cadastrado"),
                    QStringLiteral("Erro ao definir último código. Favor informá-lo: "), resposta))
      return false;
    qint64 informado = 0;
    if (!CliForCodigoNumerico(resposta, informado))
      return false;
    proximo = informado + 1;
  }
  if (proximo > INT_MAX)
    return false;
  QXSAutoInc()->SetValue(QStringLiteral("CODCFO"), QStringLiteral("F"), static_cast<int>(proximo));
  return true;
}

void GravaUltimoCliFor(int CodColigada, int Tipo, const QString& CodCfo)
{
  const QString codigo = CodCfo.left(25);
  const bool compartilhado = CodColigada == 0;
  if (Tipo == 1 || Tipo == 3) {
    GravaParametro(1022, codigo, compartilhado);
    if (!compartilhado)
      ParametrosPecuno()->UltimoCli = codigo;
  }
  if (Tipo == 2 || Tipo == 3) {
    GravaParametro(1023, codigo, compartilhado);
    if (!compartilhado)
      ParametrosPecuno()->UltimoFor = codigo;
  }
}

void GravaUltimoCliForDoDataSet(TDataSet* DataSet)
{
  GravaUltimoCliFor(DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                    DataSet->FieldByName(QStringLiteral("PAGREC"))->AsInteger(),
                    DataSet->FieldByName(QStringLiteral("CODCFO"))->AsString());
}

void AplicaAtualizacoesQueries(const QList<TDataSet*>& Queries, bool UsaTransacao, bool Confirma)
{
  TDatabase* db = PlenorbQX()->Database;
  ResolveDatabase(db);
  if (UsaTransacao)
    db->StartTransaction();
  try {
    for (TDataSet* q : Queries)
      if (q && q->Active())
        q->ApplyUpdates();
    if (UsaTransacao)
      db->Commit();
  } catch (const Exception& e) {
    if (UsaTransacao)
      db->Rollback();
    throw Exception(e.Message());
  }
  if (Confirma)
    for (TDataSet* q : Queries)
      if (q && q->Active())
        q->CommitUpdates();
}

void HabilitaControles(bool Habilita, const QList<QWidget*>& Controles, const QList<QWidget*>& Obrigatorios)
{
  for (QWidget* c : Controles) {
    if (!c)
      continue;
    if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLabel*>(c)) {
      QPalette p = c->palette();
      const QPalette sistema;
      const QColor cor = !Habilita                  ? sistema.color(QPalette::Button)
                         : Obrigatorios.contains(c) ? QColor(255, 255, 225)
                                                    : sistema.color(QPalette::Base);
      p.setColor(QPalette::Base, cor);
      c->setPalette(p);
    }
    c->setEnabled(Habilita);
  }
}
