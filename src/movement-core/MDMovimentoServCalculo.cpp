// The calculation entry of the movement service and its smaller operations: the
// complement statements, the defaults of new payment and CTRC rows, the contract item's
// serial number and the received value.
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
#include "MDContabilMov.h"
#include "MDDadosApp.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>

namespace {

// The controls of the calculated datasets stay disabled for the life of the object.
class TCalcControles {
public:
  // Null entries are skipped, so a caller can pass DataSet() results unchecked. Only the datasets
  // disabled here are remembered, which keeps each DisableControls matched by one EnableControls
  // in the destructor.
  explicit TCalcControles(const QList<TDataSet*>& DataSets)
  {
    for (TDataSet* d : DataSets)
      if (d) {
        d->DisableControls();
        FDataSets << d;
      }
  }
  ~TCalcControles()
  {
    for (TDataSet* d : FDataSets)
      d->EnableControls();
  }
  // A copy would enable the same datasets a second time and unbalance their disable count.
  TCalcControles(const TCalcControles&) = delete;
  TCalcControles& operator=(const TCalcControles&) = delete;

private:
  QList<TDataSet*> FDataSets;
};

// Lists the names of the fields that are real columns. Calculated and lookup fields have no column
// in the table and would break the statements built from this list. A null dataset gives an empty
// list.
QStringList CalcCamposDados(TDataSet* D)
{
  QStringList out;
  if (!D)
    return out;
  for (int i = 0; i < D->FieldCount(); ++i)
    if (const TField* f = D->Fields(i); f->FieldKind == fkData)
      out << f->FieldName;
  return out;
}

}  // namespace

// Creates the calculator on first use, keeps it for later calls and hands it the service's
// datasets. Each call must be paired with DesvinculaCalculadora, on the error path too. With
// FiltraMarcados the items' own filter is overwritten and not saved here, so the caller has to
// keep it and put it back.
void TMovimentoServ::VinculaCalculadora(bool FiltraMarcados)
{
  if (!FCalculo)
    FCalculo = std::make_unique<TCalculoMovimento>();
  TDataSet* itens = DataSet(mcTItmMov);
  if (FiltraMarcados && itens) {
    // The filter is switched off while its text changes, so the rows are selected again only once
    // the new condition is complete.
    itens->SetFiltered(false);
    itens->SetFilter(QStringLiteral("FLAG = 1"));
    itens->SetFiltered(true);
  }
  FCalculo->AtribuiDataSets(DataSet(mcTMov), itens, DataSet(mcTTrbMov), DataSet(mcTTrbItmMov), DataSet(mcTMovCompl),
                            DataSet(mcTItmMovCompl), DataSet(mcTPagamento), DataSet(mcTResumoTrbIt),
                            DataSet(mcTMovRatCCu), DataSet(mcTItmMovRatCCu), DataSet(mcTMovRatDep),
                            DataSet(mcTItmMovRatDep), DataSet(mcTMovFiscal));
}

// Only the dataset references are dropped; the calculator object stays for the next call. It does
// nothing when no calculator exists yet, which lets CalculaMovimento call it after a failure that
// came before the binding.
void TMovimentoServ::DesvinculaCalculadora()
{
  if (FCalculo)
    FCalculo->LimpaDataSets();
}

// Runs only while a recalculation is pending. Dates come first, then the returned values are
// distributed, then the calculator runs, and the shares are rebuilt last. An exception leaves
// FRecalculoPendente set, so the next call calculates again.
void TMovimentoServ::CalculaMovimento()
{
  if (!FRecalculoPendente) {
    // nothing to calculate; a forced rebuild of the item shares runs all the same
    if (FForcaRateioItens)
      RegeraRateiosMovimento();
    return;
  }
  // the movement and accounting dates follow the header's dates first
  if (TDataSet* cab = DataSet(mcTMov); cab && cab->Active()) {
    if (cab->State() != dsEdit && cab->State() != dsInsert)
      cab->Edit();
    MovService()->AtualizaDataMovimento(cab);
  }
  TDataSet* itens = DataSet(mcTItmMov);
  const bool marcados = FItensMarcados && itens;
  // The items' filter is read before VinculaCalculadora replaces it with the one for marked items.
  const QString filtro = itens ? itens->Filter() : QString();
  const bool filtrado = itens && itens->Filtered();
  // Declared outside the try block, so the controls also stay disabled while the shares are
  // rebuilt at the end.
  const TCalcControles controles({DataSet(mcTMov), itens, DataSet(mcTTrbMov), DataSet(mcTTrbItmMov),
                                  DataSet(mcTMovCompl), DataSet(mcTItmMovCompl)});
  // Runs on success and on failure. It is not left to a destructor because on success the items
  // must have their own filter back before RegeraRateiosMovimento runs. The price reload request
  // is dropped even when the calculation failed.
  const auto finaliza = [&] {
    FRecarregaPrecos = false;
    if (marcados) {
      itens->SetFiltered(false);
      itens->SetFilter(filtro);
      itens->SetFiltered(filtrado);
    }
    DesvinculaCalculadora();
  };
  try {
    DistribuiValoresDevolucao();
    VinculaCalculadora(marcados);
    FCalculo->Calcula(TipoAtual(), FRecarregaPrecos);
    // the financial entries of an invoicing type and the accounting are stale now
    if (CampoTipo("FATURA") == QLatin1String("1"))
      FRegeraFinanceiro = true;
    if (FDireitoAlterarContabilidade)
      FRecontabilizar = true;
    FRecalculoPendente = false;
  } catch (...) {
    finaliza();
    throw;
  }
  finaliza();
  // the shares follow the values just calculated
  if (FForcaRateioItens)
    RegeraRateiosMovimento();
}

// Calculates the weights alone. It neither tests nor clears FRecalculoPendente, and it leaves the
// items under whatever filter they already have.
void TMovimentoServ::CalculaPesos()
{
  const TCalcControles controles({DataSet(mcTMov), DataSet(mcTItmMov), DataSet(mcTTrbMov), DataSet(mcTTrbItmMov),
                                  DataSet(mcTMovCompl), DataSet(mcTItmMovCompl)});
  try {
    VinculaCalculadora(false);
    FCalculo->CalculaPesos();
  } catch (...) {
    DesvinculaCalculadora();
    throw;
  }
  DesvinculaCalculadora();
}

// Builds the statement from the dataset's data fields, with parameters named after them. Fields
// CODCOLIGADA, IDMOV and X give "INSERT INTO T (CODCOLIGADA, IDMOV, X) VALUES (:CODCOLIGADA,
// :IDMOV, :X)", or "UPDATE T SET X =:X". The update has no WHERE: the caller must append one, or
// every row of the table would change.
QString TMovimentoServ::SQLComplemento(TMovContextoDataSet Indice, const QString& Tabela, bool Alteracao)
{
  const QStringList campos = CalcCamposDados(DataSet(Indice));
  if (!Alteracao) {
    QStringList marcas;
    for (const QString& c : campos)
      marcas << u':' + c;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Tabela, campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  }
  // The item sequence is part of the key only in the items' table; for the header it would count
  // as an ordinary column.
  const bool item = Indice == mcTItmMovCompl;
  QStringList sets;
  for (const QString& c : campos) {
    const QString n = c.toUpper();
    // Key columns stay out of the SET list because the WHERE clause selects by them. Names are
    // compared in upper case, whatever case the field uses.
    if (n == u"CODCOLIGADA" || n == u"IDMOV" || (item && n == u"NSEQITMMOV"))
      continue;
    sets << c + QStringLiteral(" =:") + c;
  }
  return QStringLiteral("UPDATE %1 SET %2").arg(Tabela, sets.join(QStringLiteral(", ")));
}

void TMovimentoServ::SQLInsereComplMov(QString& SQL)
{
  SQL = SQLComplemento(mcTMovCompl, QStringLiteral("TMOVCOMPL"), false);
}

// The key goes into the text as numbers read now, so the header must already stand on the movement
// to change, and the text is good for that movement only.
void TMovimentoServ::SQLAlteraComplMov(QString& SQL)
{
  TDataSet* cab = DataSet(mcTMov);
  SQL = SQLComplemento(mcTMovCompl, QStringLiteral("TMOVCOMPL"), true) +
        QStringLiteral(" WHERE CODCOLIGADA = %1 AND IDMOV = %2")
            .arg(GetCodColigada())
            .arg(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
}

void TMovimentoServ::SQLExcluiComplMov(QString& SQL)
{
  TDataSet* cab = DataSet(mcTMov);
  SQL = QStringLiteral("DELETE FROM TMOVCOMPL WHERE CODCOLIGADA = %1 AND IDMOV = %2")
            .arg(GetCodColigada())
            .arg(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
}

void TMovimentoServ::SQLInsereComplItem(QString& SQL)
{
  SQL = SQLComplemento(mcTItmMovCompl, QStringLiteral("TITMMOVCOMPL"), false);
}

// Unlike the header's statement, the key comes from OLD_ parameters, so one text serves whichever
// item row is being written.
void TMovimentoServ::SQLAlteraComplItem(QString& SQL)
{
  SQL = SQLComplemento(mcTItmMovCompl, QStringLiteral("TITMMOVCOMPL"), true) +
        QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV");
}

void TMovimentoServ::SQLExcluiComplItem(QString& SQL)
{
  SQL = QStringLiteral(
      "DELETE FROM TITMMOVCOMPL WHERE  CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND "
      "NSEQITMMOV = :OLD_NSEQITMMOV");
}

// Expects the payment dataset to be in an insert or edit state already, since nothing here starts
// one. Fields the dataset lacks are skipped. The payment method is applied last, because it may
// replace the due date set here.
void TMovimentoServ::NovoPagamento()
{
  TDataSet* p = DataSet(mcTPagamento);
  if (!p)
    return;
  const auto atribui = [p](const char* Campo, const QVariant& Valor) {
    if (TField* f = p->FindField(QLatin1String(Campo)))
      f->SetValue(Valor);
  };
  atribui("CODCOLIGADA", GetCodColigada());
  atribui("IDSEQPAGTO",
          MdAutoInc()->NextValueSistema(QStringLiteral("IDPAGAMENTO"), QXSApplication()->GetCodSistema()));
  atribui("DATAVENCIMENTO", QDateTime(QXSApplication()->GetDataBase(), QTime(0, 0)));
  atribui("VALOR", 0);
  atribui("DEBITOCREDITO", QStringLiteral("C"));
  atribui("TIPOPAGAMENTO", 1);
  FormaPagamentoAlterada();
}

// Copies the method's defaults to the payment line. Without a method, or when the method has no
// row in TFORMAPAGTO, the line keeps the values it had.
void TMovimentoServ::FormaPagamentoAlterada()
{
  TDataSet* p = DataSet(mcTPagamento);
  if (!p)
    return;
  const TField* forma = p->FindField(QStringLiteral("IDFORMAPAGTO"));
  if (!forma || forma->IsNull())
    return;
  const std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT CODCOLCXA, CODCXA, NUMDIASVENC, TAXAADMIN, TAXAADMIN2, TIPOFORMAPAGTO FROM "
                                  "TFORMAPAGTO WHERE CODCOLIGADA = :1 AND IDFORMAPAGTO = :2 "),
                   {GetCodColigada(), forma->AsInteger()});
  if (q->IsEmpty())
    return;
  const auto atribui = [p](const char* Campo, const QVariant& Valor) {
    if (TField* f = p->FindField(QLatin1String(Campo)))
      f->SetValue(Valor);
  };
  // the line's kind follows its method (a new line has none from the join)
  atribui("TIPOFORMAPAGTO", q->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->Value());
  const TField* tipo = p->FindField(QStringLiteral("TIPOFORMAPAGTO"));
  if (tipo && !tipo->IsNull() && tipo->AsInteger() == 2) {
    const int dias = q->FieldByName(QStringLiteral("NUMDIASVENC"))->AsInteger();
    // Counted from the server's date, not from the base date NovoPagamento uses: 30 days on 1
    // March give 31 March.
    atribui("DATAVENCIMENTO", QDateTime(GetServerDate().addDays(dias), QTime(0, 0)));
    // the first card payment takes the first rate, the others the second
    const bool primeiro = p->RecordCount() <= (p->State() == dsInsert ? 1 : 0);
    atribui("TAXAADM", q->FieldByName(primeiro ? QStringLiteral("TAXAADMIN") : QStringLiteral("TAXAADMIN2"))->Value());
  } else
    atribui("TAXAADM", 0);
  // The cash account is taken only when the movement type asks for it with O or P and the method
  // has one; otherwise the line's account is not touched.
  const QString caixa = CampoTipo("BUSCARCAIXALAN");
  const QString codCxa = q->FieldByName(QStringLiteral("CODCXA"))->AsString();
  if ((caixa == QLatin1String("O") || caixa == QLatin1String("P")) && !codCxa.isEmpty()) {
    atribui("CODCOLCXA", q->FieldByName(QStringLiteral("CODCOLCXA"))->Value());
    atribui("CODCXA", codCxa);
  }
}

// The header must be present, as its IDMOV is read without a test. The sequence number is used as
// it stands and is not advanced here.
void TMovimentoServ::NovoCTRC()
{
  TDataSet* c = DataSet(mcTCTRC);
  if (!c)
    return;
  const auto atribui = [c](const char* Campo, const QVariant& Valor) {
    if (TField* f = c->FindField(QLatin1String(Campo)))
      f->SetValue(Valor);
  };
  atribui("CODCOLIGADA", GetCodColigada());
  atribui("IDMOV", DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->Value());
  atribui("NUMEROSEQNOTA", FProximoSeqCTRC);
  for (const char* n : {"NOME", "CNPJ", "INSCESTADUAL", "UF", "CODMUNICIPIO"})
    if (TField* f = c->FindField(QLatin1String(n)))
      f->Clear();
}

// An empty result covers several cases: no items dataset, an item with no contract link, a query
// without text, or no matching contract item.
void TMovimentoServ::NumeroSerieContrato(QString& Numero)
{
  Numero.clear();
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* cnt = itens ? itens->FindField(QStringLiteral("IDCNT")) : nullptr;
  const TField* seq = itens ? itens->FindField(QStringLiteral("NSEQITMCNT")) : nullptr;
  if (!cnt || !seq || cnt->IsNull() || seq->IsNull())
    return;
  TQXSQuery* q = FConsultaItemContrato.get();
  if (q->SQL.isEmpty())
    return;
  // The query object is reused between calls, so it is closed first for the new parameter values
  // to take effect when it opens.
  q->Close();
  q->ParamByName(QStringLiteral("IDCNT"))->SetValue(cnt->Value());
  q->ParamByName(QStringLiteral("NSEQITMCNT"))->SetValue(seq->Value());
  q->Open();
  if (!q->IsEmpty())
    Numero = q->FieldByName(QStringLiteral("NUMEROSERIE"))->AsString();
}

// The movement is marked as changed even when the header has no VALORRECEBIDO field.
void TMovimentoServ::SetValorRecebido(Currency Valor)
{
  MarcaMovAlterado();
  if (TField* f = DataSet(mcTMov)->FindField(QStringLiteral("VALORRECEBIDO")))
    f->SetAsCurrency(Valor);
}
