// Rules of a financial entry's accounting: whether and when it is accounted, and which
// event its optional table gives.
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// A null field becomes an invalid date, which DataContabilizacaoLan takes as the sign to go on to
// its next fallback.
QDate ContabRegrasData(TDataSet* Lancamento, const char* Campo)
{
  TField* f = Lancamento->FieldByName(QString::fromLatin1(Campo));
  return f->IsNull() ? QDate() : f->AsDateTime().date();
}

int ContabRegrasInteiro(TDataSet* DataSet, const char* Campo)
{
  return DataSet->FieldByName(QString::fromLatin1(Campo))->AsInteger();
}

}  // namespace

QDate DataContabilizacaoLan(TDataSet* Lancamento, int Opcao, int Modo, const QDate& DataBaixa)
{
  // A valid DataBaixa from the caller goes before the entry's own DATABAIXA, which may be null.
  const QDate baixa = DataBaixa.isValid() ? DataBaixa : ContabRegrasData(Lancamento, "DATABAIXA");
  QDate r;
  // Only the low seven bits choose the date, so 130 is handled like 2.
  switch (Opcao & 0x7F) {
  case 2:
  case 13: r = baixa; break;
  case 3: r = ContabRegrasData(Lancamento, "DATAVENCIMENTO"); break;
  case 4: r = ContabRegrasData(Lancamento, "DATAEMISSAO"); break;
  case 5: r = ContabRegrasData(Lancamento, "DATAPREVBAIXA"); break;
  case 6: {
    // Without a cheque date the settlement date takes its place, whatever the mode.
    r = ContabRegrasData(Lancamento, "DATACHEQUE");
    if (!r.isValid())
      r = baixa;
    break;
  }
  case 7: r = ContabRegrasData(Lancamento, "DATACONTABILIZ"); break;
  case 8:
  case 9:
  case 10:
  case 11:
  case 12:
    // Options 8 to 12 map to DATAOP1 to DATAOP5: 8 - 7 = 1 and 12 - 7 = 5.
    r = ContabRegrasData(Lancamento, QStringLiteral("DATAOP%1").arg((Opcao & 0x7F) - 7).toLatin1().constData());
    break;
  default: r = PEDadosApp()->GetDataBase(); break;
  }
  // Mode 3 tries the settlement date first. This has to stay ahead of the general fallback, which
  // fills r and would leave nothing for this test to catch.
  if (Modo == 3 && !r.isValid())
    r = baixa;
  if (!r.isValid())
    r = PEDadosApp()->GetDataBase();
  return r;
}

bool LancamentoContabilizavel(TDataSet* Lancamento)
{
  if (!ParametrosPecuno()->IntegracaoQXRatium)
    return false;
  // Type 1 is accounted in any status, type 2 only while STATUSLAN is 1 or 3, and other types not
  // at all.
  switch (ContabRegrasInteiro(Lancamento, "TIPOCONTABILLAN")) {
  case 1: return true;
  case 2: {
    const int status = ContabRegrasInteiro(Lancamento, "STATUSLAN");
    return status == 1 || status == 3;
  }
  default: return false;
  }
}

bool BaixaContabilizavel(TDataSet* Lancamento, bool DevolucaoVinculada)
{
  if (DevolucaoVinculada && ParametrosPecuno()->TipoContabilizDevol == 1)
    return false;
  // For the document types this function names, a settlement of zero is left out. A negative
  // amount differs from zero and is still accounted.
  if (NaoContabilizaBaixaZero(Lancamento->FieldByName(QStringLiteral("CODTDO"))->AsString()))
    return Lancamento->FieldByName(QStringLiteral("VALORBAIXADO"))->AsCurrency() != Currency();
  return true;
}

bool ContaExigeRateio(TDataSet* Linha)
{
  // Only a RATEIO of exactly 1 demands apportionment. The company is the account's own,
  // CODCOLCONTA, not that of the line.
  return ExecSQLValor(QStringLiteral("SELECT RATEIO FROM CCONTA (NOLOCK) WHERE CODCOLIGADA=:P1 AND CODCONTA=:P2"),
                      {Linha->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(),
                       Linha->FieldByName(QStringLiteral("CODCONTA"))->AsString()},
                      0)
             .toInt() == 1;
}

bool UsaDefaultBaixaFatura(TDataSet* Lancamento)
{
  // The entry settled here has NFOUDUP 2, while PreparaDefaultBaixaFatura collects the entries
  // with 1. The two values differ on purpose of the query and must not be made equal.
  return ParametrosPecuno()->UsarEventoContab && ContabRegrasInteiro(Lancamento, "NFOUDUP") == 2 &&
         ParametrosPecuno()->PermiteEvContLanFaturados;
}

bool UsaEventoTabelaOpcional()
{
  return ParametrosPecuno()->UsarEventoContab && ParametrosPecuno()->TblOpDefaultEvc != 0;
}

void EventoTabelaOpcional(const QString& Coluna, TDataSet* Documento, QString& Evento)
{
  // Cleared before anything else, so every early exit leaves an empty text, which callers read as
  // no event.
  Evento.clear();
  QString tabela, chave;
  // Two codes lead to each table: 1 and 200 both give FTB1, 5 and 204 give FTB5, 6 and 212 give
  // FTDO. Any other code means that no optional table is used.
  switch (ParametrosPecuno()->TblOpDefaultEvc) {
  case 1:
  case 200: tabela = QStringLiteral("FTB1"), chave = QStringLiteral("CODTB1PCN"); break;
  case 2:
  case 201: tabela = QStringLiteral("FTB2"), chave = QStringLiteral("CODTB2PCN"); break;
  case 3:
  case 202: tabela = QStringLiteral("FTB3"), chave = QStringLiteral("CODTB3PCN"); break;
  case 4:
  case 203: tabela = QStringLiteral("FTB4"), chave = QStringLiteral("CODTB4PCN"); break;
  case 5:
  case 204: tabela = QStringLiteral("FTB5"), chave = QStringLiteral("CODTB5PCN"); break;
  case 6:
  case 212: tabela = QStringLiteral("FTDO"), chave = QStringLiteral("CODTDO"); break;
  default: return;
  }
  // the column comes from the program's own list of event columns, never from user text
  const QString sql = QStringLiteral("SELECT ") + Coluna + QStringLiteral(" ") + QStringLiteral("FROM ") + tabela +
                      QStringLiteral(" TAB (NOLOCK) ") + QStringLiteral("WHERE CODCOLIGADA = :1 AND ") + chave +
                      QStringLiteral(" = :2 AND ") + QStringLiteral("EXISTS (SELECT CODEVENTO ") +
                      QStringLiteral("FROM TEVENTOSCONT EVC (NOLOCK) ") +
                      QStringLiteral("WHERE EVC.CODCOLIGADA = TAB.CODCOLIGADA and ") +
                      QStringLiteral("      EVC.CODEVENTO = TAB.") + Coluna + QStringLiteral(" and ") +
                      QStringLiteral("      EVC.INATIVO = :INATIVO)");
  // The 0 goes to INATIVO: an event that is inactive, or not found in the row's own company,
  // counts as no event.
  auto q = OpenSQLQuery(sql, {PEDadosApp()->GetCodColigada(), Documento->FieldByName(chave)->AsString(), 0});
  if (!q->Eof() && !q->Fields(0)->IsNull())
    Evento = q->Fields(0)->AsString();
}

QString ColunaEventoLan(TDataSet* Lancamento, int Operacao)
{
  if (Operacao == opInclusaoLan)
    return QStringLiteral("CODEVENTO");
  // With EventoBxContSoPecuno off, every entry counts as the module's own. With it on, only one
  // with a blank CODAPLICACAO and an IDMOV of 0 does; a missing column is taken as blank or zero.
  bool proprio = !ParametrosPecuno()->EventoBxContSoPecuno;
  if (!proprio) {
    TField* aplicacao = Lancamento->FindField(QStringLiteral("CODAPLICACAO"));
    TField* idMov = Lancamento->FindField(QStringLiteral("IDMOV"));
    proprio = (!aplicacao || aplicacao->AsString().trimmed().isEmpty()) && (!idMov || idMov->AsInteger() == 0);
  }
  // CODEVENTOBXCONT needs both conditions, type 2 and an own entry; every other settlement uses
  // CODEVENTOBX.
  return ContabRegrasInteiro(Lancamento, "TIPOCONTABILLAN") == 2 && proprio ? QStringLiteral("CODEVENTOBXCONT")
                                                                            : QStringLiteral("CODEVENTOBX");
}

void FiltraLancamentosContabeis(TDataSet* Linhas, int IncOuBx, int IdLan)
{
  QString f = QStringLiteral("%1=%2").arg(QStringLiteral("INCOUBX")).arg(IncOuBx);
  // An IdLan of 0 means no limit by entry: the filter is then just INCOUBX=1, for example, instead
  // of INCOUBX=1 AND IDLAN = 250.
  if (IdLan != 0)
    f += QStringLiteral(" AND ") + QStringLiteral("IDLAN") + QStringLiteral(" = ") + QString::number(IdLan);
  // A filter already in force with the same text is left untouched.
  if (Linhas->Filter() != f || !Linhas->Filtered()) {
    Linhas->SetFilter(f);
    Linhas->SetFiltered(true);
  }
}

void FiltraRateioLancamentoContabil(TDataSet* Linhas, TDataSet* Rateio)
{
  // The filter holds the number of the line that is current now. It does not follow the cursor, so
  // call this again after moving to another line.
  Rateio->SetFilter(QStringLiteral("%1=%2")
                        .arg(QStringLiteral("IDLANCONT"))
                        .arg(Linhas->FieldByName(QStringLiteral("IDLANCONT"))->AsInteger()));
  Rateio->SetFiltered(true);
}
