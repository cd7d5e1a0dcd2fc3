// The movement data module: handlers of the header and item fields (validation, rounding,
// dependent fields), the related-movement lookup, and the data changes reported to the
// movement service.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovLookupCalcServices.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDPlugins.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "MDuMensagens.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <utility>

namespace {

// Percentages that may not pass 100 unless the type allows it.
const char* const kMovCamposPercCab[] = {"PERCENTUALFRETE",  "PERCENTUALSEGURO", "PERCENTUALDESC", "PERCENTUALDESP",
                                         "PERCENTUALEXTRA1", "PERCENTUALEXTRA2", "PERCCOMISSAO",   "PERCCOMISSAOVEN2"};
const char* const kMovCamposPercItem[] = {"PERCENTUALDESC", "PERCENTUALDESP", "PERCENTCOMISSAO"};

// Texts of the transport modes.
const char* const kMovCamposVias[] = {"Rodoviário", "Ferroviário", "Rodo - Ferroviário", "Aquaviário", "Dutoviário",
                                      "Aéreo",      "Outro"};

// Gives null when there is no service yet or when it is of another class. The handlers below test
// the result and do nothing in that case, so they can be wired before a service exists.
TMovimentoServ* MovCamposServico(TMovimentoServico* S) { return dynamic_cast<TMovimentoServ*>(S); }

// Drops the time of day, so two moments on the same day compare equal. A missing or null field
// gives an invalid QDate, which callers test with isValid().
QDate MovCamposData(const TField* F) { return F && !F->IsNull() ? F->AsDateTime().date() : QDate(); }

// Chains a validation before the field's own.
void MovCamposValidacao(TField* F, std::function<void(TField*)> Regra)
{
  // A field the dataset lacks is skipped, so callers can pass the result of FindField straight in.
  if (!F)
    return;
  // The earlier handler is copied into the new closure. Rules therefore stack: the one added last
  // runs first, and if it throws, the ones behind it do not run and the value is not accepted.
  auto anterior = F->OnValidate;
  F->OnValidate = [Regra = std::move(Regra), anterior](TField* Campo) {
    Regra(Campo);
    if (anterior)
      anterior(Campo);
  };
}

// A typed amount: the settings' decimal comma, empty text 0; a text that is no number is
// refused by the field's own parsing.
double MovCamposNumero(TField* F, const QString& Texto)
{
  // Blank or all-space text counts as 0 and does not reach the parser, so clearing a quantity or
  // price stores 0 rather than null.
  const QString t = Texto.trimmed();
  if (t.isEmpty())
    return 0.0;
  double v = 0.0;
  // The normal path: the text is a number and the field is not touched here, which leaves the
  // caller to round and store it.
  if (DbConvert::TryStrToFloat(t, v))
    return v;
  // The caller is itself the field's OnSetText handler. It is taken off before SetText is called,
  // otherwise SetText would call the handler again without end.
  auto proprio = std::exchange(F->OnSetText, nullptr);
  try {
    F->SetText(Texto);
  } catch (...) {
    // The handler goes back on the failure path too; without this, one refused text would leave
    // the field without its rounding for the rest of the session.
    F->OnSetText = std::move(proprio);
    throw;
  }
  F->OnSetText = std::move(proprio);
  // Reached when the field's own parsing accepted the text. The field already holds the unrounded
  // value here, and the caller overwrites it with the rounded one.
  return F->AsFloat();
}

}  // namespace

// Reads a parameter of the current movement type as trimmed text. No type, an unknown parameter
// and a null one all give an empty string, so a test such as == u"1" simply fails in the three
// cases.
QString TdmMovimento::TextoTipo(const char* Campo) const
{
  const TTMV* tmv = GetTmv();
  const TTMVItem* i = tmv ? tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

void TdmMovimento::CriaFontesRegras()
{
  // Created with no SQL: the text and parameters are set by LookTMovRelacBeforeOpen each time the
  // query opens, from the header as it is at that moment.
  FLookTMovRelac = Consulta(QStringLiteral("LookTMovRelac"), QString(), false);
  FLookTMovRelac->BeforeOpen = [this](TDataSet*) { LookTMovRelacBeforeOpen(); };
  // the satellites whose changes reach the header rules as a group
  const struct {
    const char* Fonte;
    TDataSet* DataSet;
    // Null marks the transport row, which reports the name of the changed field instead of a group
    // name.
    const char* Grupo;
  } grupos[] = {{"dsRatCCu", DataSetPorNome(QStringLiteral("TMovRatCCu")), "RATCCU"},
                {"dsRatDep", DataSetPorNome(QStringLiteral("TMovRatDep")), "RATDEP"},
                {"dsMovTransp", DataSetPorNome(QStringLiteral("TMovTransp")), nullptr},
                {"dsHistorico", FHstMov, "HISTORICO"}};
  for (const auto& g : grupos) {
    auto* s = new TDataSource(this);
    s->setObjectName(QLatin1String(g.Fonte));
    s->SetDataSet(g.DataSet);
    FFontesRegras << s;
    const QString grupo = g.Grupo ? QString::fromLatin1(g.Grupo) : QString();
    // The closure keeps its own copies of the dataset pointer and the group name, because g refers
    // to a local array that is gone when the event fires.
    TDataSet* d = g.DataSet;
    s->OnDataChange = [this, grupo, d](TDataSource*, TField* Campo) {
      // The service is fetched at each event and not captured, so the handler follows whatever
      // service the module holds at that time.
      TMovimentoServ* serv = MovCamposServico(FServico.get());
      // The event also comes without a field, for example when the dataset scrolls or refreshes.
      // Only a change of one particular field is an edit worth reporting.
      if (!Campo || !serv)
        return;
      if (grupo.isEmpty())
        serv->TransporteAlterado(Campo->FieldName);
      else if (grupo != u"HISTORICO")
        serv->CampoMovAlterado(grupo);
      else if (Campo->FieldName.compare(QLatin1String("HISTORICO"), Qt::CaseInsensitive) == 0) {
        // A history edit counts only when the row's MODIFICADO flag is true. Text changed while
        // the flag is null or false is not passed to the rules.
        const TField* modificado = d->FindField(QStringLiteral("MODIFICADO"));
        if (modificado && !modificado->IsNull() && modificado->AsBoolean())
          serv->CampoMovAlterado(grupo);
      }
    };
  }
}

// Wires the field events to the service and then builds the extra fields and datasets. Handlers
// already present on a dataset are kept and chained, so this has to run after those handlers are
// set; one assigned later would replace the chain.
void TdmMovimento::LigaRegrasCampos()
{
  CriaFontesRegras();
  // the data sources of the context hand the changed field to the service
  const auto liga = [this](TMovContextoDataSource Indice, auto Regra) {
    // A context entry without a data source is passed over. The rule gets the service and the
    // field name, and runs only when both a service and a changed field exist.
    if (TDataSource* s = FContexto->DataSource(Indice))
      s->OnDataChange = [this, Regra](TDataSource*, TField* Campo) {
        if (TMovimentoServ* serv = MovCamposServico(FServico.get()); serv && Campo)
          Regra(serv, Campo->FieldName);
      };
  };
  liga(mcdsMov, [](TMovimentoServ* S, const QString& N) { S->CampoMovAlterado(N); });
  liga(mcdsItem, [](TMovimentoServ* S, const QString& N) { S->ItemCampoAlterado(N); });
  liga(mcdsTrbMov, [](TMovimentoServ* S, const QString& N) { S->TributoMovAlterado(N); });
  liga(mcdsTrbItem, [](TMovimentoServ* S, const QString& N) { S->TributoItemAlterado(N); });
  // Whichever complement field changed, the header rules see the single name CAMPOSCOMPLMOV, the
  // same one used when the complement row is deleted.
  liga(mcdsMovCompl, [](TMovimentoServ* S, const QString&) { S->CampoMovAlterado(QStringLiteral("CAMPOSCOMPLMOV")); });
  liga(mcdsItmMovCompl, [](TMovimentoServ* S, const QString& N) { S->ComplementoItemAlterado(N); });
  if (TDataSet* complemento = DataSetPorNome(QStringLiteral("TMovCompl"))) {
    // Deleting the row is not the edit of a field, so the data source handler above would not
    // report it; the deletion is reported from here.
    auto anterior = complemento->AfterDelete;
    complemento->AfterDelete = [this, anterior](TDataSet* D) {
      if (anterior)
        anterior(D);
      if (TMovimentoServ* serv = MovCamposServico(FServico.get()))
        serv->CampoMovAlterado(QStringLiteral("CAMPOSCOMPLMOV"));
    };
  }
  // the item's tax row being typed is posted before the item moves
  TDataSet* itens = TItmMov();
  // BeforeScroll fires while the old item is still current, which is the last moment at which its
  // tax row can be posted against the right item.
  auto antesRolar = itens->BeforeScroll;
  itens->BeforeScroll = [this, antesRolar](TDataSet* D) {
    if (antesRolar)
      antesRolar(D);
    if (TMovimentoServ* serv = MovCamposServico(FServico.get()))
      serv->GravaTributoItem();
  };
  LigaValidacoesCampos();
  CriaFiltroMovimento();
  CriaCamposCalculados();
  CriaLinhaGrade();
  CriaNomeRecolhimento();
  CriaExibicao();
}

// Adds a calculated column with the readable text of TIPORECOLHIMENTO to the header and the item
// tax queries.
void TdmMovimento::CriaNomeRecolhimento()
{
  for (const char* nome : {"TTrbMov", "TTrbItmMov"}) {
    auto* trb = qobject_cast<TQXSQuery*>(DataSetPorNome(QLatin1String(nome)));
    // A query that already has the column is left alone, so a second call adds neither a duplicate
    // field nor another link to the OnCalcFields chain.
    if (!trb || trb->FindField(QStringLiteral("NOMERECOLHIMENTO")))
      continue;
    MovCamposFixos(trb, QStringLiteral("TTRBMOV"));
    auto* f = new TStringField(trb);
    f->FieldName = QStringLiteral("NOMERECOLHIMENTO");
    f->setObjectName(f->FieldName);
    f->Size = 30;
    // A calculated field has no column behind it: it is filled in OnCalcFields and is not written
    // to the table.
    f->FieldKind = fkCalculated;
    f->SetDataSet(trb);
    auto anterior = trb->OnCalcFields;
    trb->OnCalcFields = [anterior](TDataSet* D) {
      if (anterior)
        anterior(D);
      const TField* tipo = D->FieldByName(QStringLiteral("TIPORECOLHIMENTO"));
      // The conversion serves only to test that the text is a whole number. Null, blank or
      // non-numeric content gives an empty name instead of a lookup with an unusable code.
      bool numero = false;
      tipo->AsString().trimmed().toInt(&numero);
      D->FieldByName(QStringLiteral("NOMERECOLHIMENTO"))
          ->SetAsString(numero ? TMovLookupCalcServices::SituacaoRecolhimentoTexto(tipo->AsString()) : QString());
    };
  }
}

// Lets the user see and type the grid item code while the row stores its sequence number. Reading
// turns NSEQITMGRD into CODITMGRD, and typing does the reverse.
void TdmMovimento::CriaLinhaGrade()
{
  auto* grade = qobject_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TItmMovGrd")));
  if (!grade || grade->FindField(QStringLiteral("NSEQITMGRD2")))
    return;
  // the table's columns stay as fields, beside the display column of the grid item code
  MovCamposFixos(grade, QStringLiteral("TITMMOVGRD"));
  auto* codigo = new TStringField(grade);
  codigo->FieldName = QStringLiteral("NSEQITMGRD2");
  codigo->setObjectName(codigo->FieldName);
  codigo->Size = 20;
  // This field gets no value in OnCalcFields. Its text is produced by OnGetText and typed text is
  // diverted by OnSetText, so NSEQITMGRD remains the only stored value.
  codigo->FieldKind = fkCalculated;
  codigo->SetDataSet(grade);
  codigo->OnGetText = [grade](TField*, QString& Texto, bool) {
    Texto.clear();
    const TField* seq = grade->FieldByName(QStringLiteral("NSEQITMGRD"));
    if (seq->IsNull())
      return;
    // Runs a query each time the text is asked for. The three values fill the markers by position,
    // so their order must match :1, :2 and :3.
    Texto = ExecSQLValor(QStringLiteral("SELECT CODITMGRD FROM TITMGRD (NOLOCK) WHERE CODCOLIGADA = :1 AND CODGRD = "
                                        ":2 AND NSEQITMGRD = :3"),
                         {MdDadosApp()->GetCodColigada(), grade->FieldByName(QStringLiteral("CODGRD"))->AsString(),
                          seq->AsInteger()},
                         QString())
                .toString();
  };
  codigo->OnSetText = [this, grade](TField*, const QString& Texto) {
    TField* seq = grade->FieldByName(QStringLiteral("NSEQITMGRD"));
    // Blank text removes the link to the grid item without querying or warning.
    if (Texto.trimmed().isEmpty()) {
      seq->Clear();
      return;
    }
    // The typed code is searched within the grid of the current item's product, taken from the
    // product cache. With no product, the grid code is empty.
    const TField* prd = TItmMov()->FieldByName(QStringLiteral("IDPRD"));
    const TCacheProdutoItem* produto = prd->IsNull() ? nullptr : GetProdutoCache(prd->AsInteger());
    const auto q = OpenSQLQuery(QStringLiteral("SELECT NSEQITMGRD, INATIVO FROM TITMGRD (NOLOCK) WHERE CODCOLIGADA = "
                                               ":CodColigada AND CODGRD = :CodGrd AND CODITMGRD = :CodItmGrd"),
                                {MdDadosApp()->GetCodColigada(), produto ? produto->CodGrd : QString(), Texto});
    const TField* inativo = q->IsEmpty() ? nullptr : q->FieldByName(QStringLiteral("INATIVO"));
    // Only INATIVO equal to 1 refuses the item: a null or 0 counts as active. An empty result
    // leaves the pointer null and falls through to the message.
    if (inativo && (inativo->IsNull() || inativo->AsInteger() != 1)) {
      seq->SetValue(q->FieldByName(QStringLiteral("NSEQITMGRD"))->AsVariant());
      return;
    }
    // An unknown code and an inactive one end the same way: a message, and the sequence cleared so
    // that the previous grid item does not stay behind the rejected text.
    MensagemInformacao(QStringLiteral("Item de grade não cadastrado ou Inativo."));
    seq->Clear();
  };
}

// Builds an in-memory dataset with a movement type and a branch. Choosing the type fills or locks
// the branch through the change handler below.
void TdmMovimento::CriaFiltroMovimento()
{
  auto* filtro = new TClientDataSet(this);
  filtro->SetName(QStringLiteral("cdsFiltroMovimento"));
  filtro->FieldDefs()->Add(QStringLiteral("CODTMV"), ftString, 10);
  filtro->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftSmallint);
  // CreateDataSet builds the fields from the definitions, so it must come after both Add calls and
  // before FieldByName is used to attach the handler.
  filtro->CreateDataSet();
  FPorNome.insert(QStringLiteral("CDSFILTROMOVIMENTO"), filtro);
  filtro->FieldByName(QStringLiteral("CODTMV"))->OnChange = [this](TField*) { cdsFiltroMovimentoCODTMVChange(); };
}

// Takes the default branch of the chosen type and decides whether the user may change it.
void TdmMovimento::cdsFiltroMovimentoCODTMVChange()
{
  TDataSet* filtro = DataSetPorNome(QStringLiteral("cdsFiltroMovimento"));
  const TField* tipo = filtro->FieldByName(QStringLiteral("CODTMV"));
  if (tipo->IsNull())
    return;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODFILIAL, EDICAOFILIAL FROM TTMV T (NOLOCK), TTMVEXT E (NOLOCK) "
                                             "WHERE T.CODCOLIGADA=:CODCOLIGADA AND T.CODTMV=:CODTMV AND "
                                             "T.CODCOLIGADA=E.CODCOLIGADA AND T.CODTMV=E.CODTMV"),
                              {MdDadosApp()->GetCodColigada(), tipo->AsString()});
  if (q->IsEmpty())
    return;
  const QString edicao = q->FieldByName(QStringLiteral("EDICAOFILIAL"))->AsString().trimmed();
  // Only E and M act on the branch. For any other setting its value and its read-only state stay
  // as they were.
  if (edicao != u"E" && edicao != u"M")
    return;
  TField* filial = filtro->FieldByName(QStringLiteral("CODFILIAL"));
  // An earlier type with M may have left the field locked, so it is opened before writing. For
  // example, a type with branch 2 and M sets 2 and locks it; a later type with branch 5 and E
  // unlocks it, sets 5 and leaves it editable.
  filial->ReadOnly = false;
  const TField* padrao = q->FieldByName(QStringLiteral("CODFILIAL"));
  // Writes only when the value differs, which avoids a needless change event. A type without a
  // default branch keeps the branch already chosen.
  if (!padrao->IsNull() && (filial->IsNull() || filial->AsInteger() != padrao->AsInteger()))
    filial->SetAsInteger(padrao->AsInteger());
  filial->ReadOnly = edicao == u"M";
}

// Adds text columns to the header that show coded columns in words; TMovCalcFields fills them
// after any earlier OnCalcFields handler has run.
void TdmMovimento::CriaCamposCalculados()
{
  TDataSet* cab = TMov();
  const struct {
    const char* Nome;
    int Tamanho;
    const char* Rotulo;  // the caption of the column the text comes from
  } campos[] = {{"CALCTIPO", 20, "Tipo dos itens"},          {"CALCSTATUS", 60, "Status"},
                {"CALCCT", 5, "Gerou Conta de Trabalho"},    {"CALCMOVIMPRESSO", 20, "Movimento Impresso"},
                {"CALCSTSCOMPRAS", 30, "Status de Compras"}, {"ICONE", 1, ""}};
  for (const auto& c : campos) {
    // A field of the same name that already exists is kept with its own size and caption.
    if (cab->FindField(QLatin1String(c.Nome)))
      continue;
    auto* f = new TStringField(cab);
    f->FieldName = QLatin1String(c.Nome);
    f->setObjectName(f->FieldName);
    f->DisplayLabel = QString::fromUtf8(c.Rotulo);
    f->Size = c.Tamanho;
    f->FieldKind = fkCalculated;
    f->SetDataSet(cab);
  }
  auto anterior = cab->OnCalcFields;
  cab->OnCalcFields = [this, anterior](TDataSet* D) {
    if (anterior)
      anterior(D);
    TMovCalcFields();
  };
}

void TdmMovimento::TMovCalcFields()
{
  TDataSet* cab = TMov();
  // The two readers treat a missing field and a null one alike, as an empty text or 0, so the
  // calculation also works when the query brings fewer columns.
  const auto texto = [cab](const char* Nome) {
    const TField* f = cab->FindField(QLatin1String(Nome));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  const auto inteiro = [cab](const char* Nome) {
    const TField* f = cab->FindField(QLatin1String(Nome));
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  const auto poe = [cab](const char* Nome, const QString& Valor) {
    if (TField* f = cab->FindField(QLatin1String(Nome)))
      f->SetAsString(Valor);
  };
  poe("CALCTIPO", TMovLookupCalcServices::TipoProdutoTexto(texto("TIPO")));
  const QString status = texto("STATUS");
  const QString codTmv = texto("CODTMV");
  // The order of the tests matters. G is answered first, even without a movement type; next, no
  // type gives an empty text. Otherwise a blank status is read as A and a longer one is cut to its
  // first letter before StatusMovimentoTexto is asked.
  poe("CALCSTATUS", status == u"G"     ? QStringLiteral("Parc. Faturado")
                    : codTmv.isEmpty() ? QString()
                                       : StatusMovimentoTexto(status.isEmpty() ? QStringLiteral("A") : status.left(1),
                                                              codTmv, inteiro("IDMOV"), inteiro("IDMOVPEDDESDOBRADO"),
                                                              inteiro("IDMOVLCTPECUNO"), inteiro("FLAGAGRUPADOPECUNO"),
                                                              !texto("IDOBJOF").isEmpty()));
  poe("CALCCT", TMovLookupCalcServices::SimNaoTexto(qint16(inteiro("GEROUCONTATRABALHO"))));
  poe("CALCMOVIMPRESSO", TMovLookupCalcServices::MovImpressoTexto(texto("MOVIMPRESSO")));
  poe("CALCSTSCOMPRAS", TMovLookupCalcServices::StatusComprasTexto(texto("STSCOMPRAS")));
}

// Attaches the checks, dependent values and typed-number rounding to the header and item fields.
// Most are added only if the field exists, so a query with fewer columns simply gets fewer rules.
void TdmMovimento::LigaValidacoesCampos()
{
  TDataSet* cab = TMov();
  TDataSet* itens = TItmMov();
  const auto percentual = [this](TField* F) {
    // The type is read at each validation, not when the rule is wired, so changing the movement
    // type changes the limit at once.
    const TTMV* tmv = GetTmv();
    const TTMVItem* permite = tmv ? tmv->ProcuraCampo(QStringLiteral("PERMITEVALORFINMAIORTOTAL")) : nullptr;
    if (permite && permite->GetAsInteger() == 1)
      return;
    // The value is rounded to 4 decimals before it is compared: 100.00004 becomes 100.0000 and
    // passes, while 100.0001 is refused. Null passes. Throwing inside the validation keeps the
    // refused value out of the field.
    if (!F->IsNull() && ArredondaValorParametro(4, F->AsFloat()) > Currency::FromInt(100))
      throw Exception(QStringLiteral("Percentual de valor financeiro não poderá ser superior a 100%"));
  };
  for (const char* c : kMovCamposPercCab)
    MovCamposValidacao(cab->FindField(QLatin1String(c)), percentual);
  for (const char* c : kMovCamposPercItem)
    MovCamposValidacao(itens->FindField(QLatin1String(c)), percentual);

  MovCamposValidacao(cab->FindField(QStringLiteral("CODVIATRANSPORTE")), [cab](TField* F) {
    const QString codigo = F->AsString().trimmed();
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // Requires exactly one character from 1 to 7, so "07" or "+3" is not matched although it
    // converts to a number. Code 3 takes index 2, "Rodo - Ferroviário". Any other code raises no
    // error and leaves the text as it was.
    if (ok && codigo.size() == 1 && n >= 1 && n <= 7)
      if (TField* via = cab->FindField(QStringLiteral("VIADETRANSPORTE")))
        TMovimentoServ::AtribuiDependente(via, QString::fromUtf8(kMovCamposVias[n - 1]));
  });
  if (TField* recibo = cab->FindField(QStringLiteral("RECIBONFESTATUS"))) {
    // Changes only what is displayed; the field keeps its code.
    recibo->OnGetText = [](TField* F, QString& Texto, bool) {
      const QString v = F->IsNull() ? QString() : F->AsString().trimmed();
      Texto = v == u"0"   ? QStringLiteral("Pendente")
              : v == u"1" ? QStringLiteral("Exportado")
              : v == u"2" ? QStringLiteral("Integrado")
                          : QString();
    };
    MovCamposValidacao(recibo, [](TField* F) {
      // Null is accepted. Anything else must read as a whole number from 0 to 3, or Abort() stops
      // the assignment.
      if (F->IsNull())
        return;
      bool ok = false;
      const int v = F->AsString().trimmed().toInt(&ok);
      if (!ok || v < 0 || v > 3)
        Abort();
    });
  }
  for (const char* c : {"DATAMOVIMENTO", "DATALANCAMENTO", "DATASAIDA"})
    if (TField* f = cab->FindField(QLatin1String(c))) {
      // The earlier handler runs first, so the date comparison sees what it may have changed in
      // the header.
      auto anterior = f->OnChange;
      f->OnChange = [this, anterior](TField* F) {
        if (anterior)
          anterior(F);
        VerificaExtemporaneo();
      };
    }
  if (TField* cfo = cab->FindField(QStringLiteral("CODCFO"))) {
    auto anterior = cfo->OnChange;
    cfo->OnChange = [this, anterior](TField* F) {
      if (anterior)
        anterior(F);
      TMovCODCFOChange();
    };
  }
  if (TField* filial = cab->FindField(QStringLiteral("CODFILIAL"))) {
    auto anterior = filial->OnChange;
    filial->OnChange = [this, anterior](TField* F) {
      if (anterior)
        anterior(F);
      TMovCODFILIALChange();
    };
  }

  // item quantity and prices typed as text
  if (TField* qtd = itens->FindField(QStringLiteral("QUANTIDADE")))
    qtd->OnSetText = [itens](TField* F, const QString& Texto) {
      const double v = MovCamposNumero(F, Texto);
      const TCacheParItemGerais* p = ParametrosGeraisAtuais();
      // Without general parameters 4 decimals are used; otherwise the balance setting applies,
      // unless the unit of measure is to decide.
      int decimais = p ? p->NumDecSaldo() : 4;
      // The item's unit is read when the quantity is typed, so the unit should be filled in first.
      // The fallback is 0 decimals, which rounds to a whole quantity.
      if (p && p->DefaultCasasDecimaisUND())
        decimais = ExecSQLValor(QStringLiteral("SELECT NCASASDECIMAIS FROM TUND (NOLOCK) WHERE CODUND=:COD"),
                                {itens->FieldByName(QStringLiteral("CODUND"))->AsString()}, 0)
                       .toInt();
      // With 2 decimals, a typed 1.234 is stored as 1.23. SetAsFloat stores the number directly
      // and does not go through OnSetText again.
      F->SetAsFloat(ArredondaValorParametro(decimais, v).ToDouble());
    };
  // Builds the same handler for the unit price and the item total; only the marker field differs.
  // Marca is captured as a bare pointer, which holds because both callers pass string literals.
  const auto preco = [this, itens](const char* Marca) {
    return [this, itens, Marca](TField* F, const QString& Texto) {
      const double v = MovCamposNumero(F, Texto);
      const TField* prd = itens->FieldByName(QStringLiteral("IDPRD"));
      const TTMV* tmv = GetTmv();
      const TTMVItem* origem = tmv ? tmv->ProcuraCampo(QStringLiteral("BUSCARPRECOEM")) : nullptr;
      const QString codigo(CodigoSaldoPorMascara(origem ? origem->GetAsInteger() : 0));
      // The number of decimals depends on the product and on the balance that the type's
      // BUSCARPRECOEM parameter names. An item without a product asks with id 0.
      const int decimais = CasasDecimaisPreco(prd->IsNull() ? 0 : prd->AsInteger(), codigo);
      F->SetAsFloat(ArredondaValorParametro(decimais, v).ToDouble());
      // The marker that the price was typed by hand is set after the price is stored, so a text
      // that fails to parse leaves the marker unchanged.
      if (TField* marca = itens->FindField(QLatin1String(Marca)))
        TMovimentoServ::AtribuiDependente(marca, 1);
    };
  };
  if (TField* f = itens->FindField(QStringLiteral("PRECOUNITARIO")))
    f->OnSetText = preco("PRECOEDITADO");
  if (TField* f = itens->FindField(QStringLiteral("VALORTOTALITEM")))
    f->OnSetText = preco("PRECOTOTALEDITADO");
}

// After the customer or supplier changes, drops a related movement that belongs to another party
// and reloads the lookup when the type lets the order number be edited.
void TdmMovimento::TMovCODCFOChange()
{
  TDataSet* cab = TMov();
  TMovimentoServ* serv = MovCamposServico(FServico.get());
  // Runs before the plugin is asked, so these defaults are applied even when the plugin takes over
  // the rest.
  if (serv)
    serv->AplicaPadroesRepresentante();
  TPlgParamsLookTMovRelac plg;
  plg.Query = FLookTMovRelac;
  plg.IdMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  plg.CodFilial = cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  plg.CodTmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
  // A plugin that handles this command and returns true replaces everything below; false, or no
  // plugin, continues with the standard handling.
  const QString evento = QStringLiteral("ccVerificaTipoMovimento");
  if (TQXSPlugin* plugins = QXSPlugin();
      plugins && plugins->Commands()->IsRegistered(evento) && plugins->Commands()->Execute(evento, false, &plg))
    return;
  const QString cfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  const QVariant colCfo = cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsVariant();
  // Compares the lookup's current row with the header. A party is identified by CODCFO and
  // CODCOLCFO together, so the same code under another CODCOLCFO counts as a different party. Call
  // it only while the lookup is open.
  const auto outraParte = [&]() {
    return FLookTMovRelac->FieldByName(QStringLiteral("CODCFO"))->AsString() != cfo ||
           FLookTMovRelac->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger() != colCfo.toInt();
  };
  TField* relac = cab->FieldByName(QStringLiteral("IDMOVRELAC"));
  if (!relac->IsNull() && FLookTMovRelac->Active()) {
    // Locate places the lookup on the related movement so that its party can be compared. If it is
    // not found but the lookup has rows, the row it stands on is compared instead. When the party
    // differs, the link is cleared.
    const bool achou = FLookTMovRelac->Locate(QStringLiteral("IDMOV"), relac->AsInteger());
    if ((achou || !FLookTMovRelac->IsEmpty()) && outraParte())
      TMovimentoServ::AtribuiDependente(relac, QVariant());
  }
  // Rows loaded for another party are closed first. The next test then finds the lookup inactive
  // and opens it, which rebuilds the query with the new party's values.
  const bool numPedido = TextoTipo("EDICAONUMPEDIDO") == u"1";
  if (numPedido && FLookTMovRelac->Active() && !FLookTMovRelac->IsEmpty() && outraParte())
    FLookTMovRelac->Close();
  if (numPedido && !FLookTMovRelac->Active())
    FLookTMovRelac->Open();
}

// Prepares the related-movement query just before it opens, either through a plugin or with the
// standard SQL for the type.
void TdmMovimento::LookTMovRelacBeforeOpen()
{
  TDataSet* cab = TMov();
  const QString evento = QStringLiteral("ccOnLookTMovRelacBeforeOpen");
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->IsRegistered(evento)) {
    // The plugin receives the query itself and can change it. If it returns true, the text and
    // parameters stay as it left them.
    TPlgParamsLookTMovRelac plg;
    plg.Query = FLookTMovRelac;
    plg.IdMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    plg.CodFilial = cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    plg.CodTmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
    if (plugins->Commands()->Execute(evento, false, &plg))
      return;
  }
  QString sql;
  SQLMovimentosRelacionados(GetTmv(), sql);
  // The SQL must be set before the parameters are filled, because the parameter list follows from
  // the text.
  FLookTMovRelac->SetSQLText(sql);
  // A new movement or one with no link has null ids. They are sent as 0, since a comparison with
  // null in SQL matches no row.
  const QVariant idMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant();
  const QVariant relac = cab->FieldByName(QStringLiteral("IDMOVRELAC"))->AsVariant();
  const QList<QPair<QString, QVariant>> valores{{QStringLiteral("CODCOLIGADA"), MdDadosApp()->GetCodColigada()},
                                                {QStringLiteral("CODCOLCFO"),
                                                 cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsVariant()},
                                                {QStringLiteral("CODCFO"),
                                                 cab->FieldByName(QStringLiteral("CODCFO"))->AsVariant()},
                                                {QStringLiteral("STATUS"), QStringLiteral("C")},
                                                {QStringLiteral("IDMOV"), idMov.isNull() ? QVariant(0) : idMov},
                                                {QStringLiteral("IDMOVRELAC"), relac.isNull() ? QVariant(0) : relac},
                                                {QStringLiteral("CODTMV"), TextoTipo("TMVMOVRELAC")}};
  // The SQL varies with the type, so a value whose parameter does not occur in the text is
  // skipped.
  for (const auto& v : valores)
    if (TParam* p = FLookTMovRelac->Params()->FindParam(v.first))
      p->SetValue(v.second);
  MontaQueryLookTMovRelac();
}

void TdmMovimento::TMovCODFILIALChange()
{
  TDataSet* cab = TMov();
  TField* filial = cab->FieldByName(QStringLiteral("CODFILIAL"));
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // With the single-location setting on, the branch must yield a stock location. This runs before
  // the null test below, so an empty branch goes through the check too.
  if (p && p->UsaLocalUnico() && !TMovimentoServ::PreencheLocalUnicoFilial(filial, nullptr)) {
    // The change event comes after the value is stored, so throwing alone would leave the invalid
    // branch in the header. It is cleared first.
    TMovimentoServ::AtribuiDependente(filial, QVariant());
    throw Exception(QStringLiteral("Filial Inválida ( nenhum local de estoque cadastrado )."));
  }
  if (filial->IsNull())
    return;
  const QString evento = QStringLiteral("ccOnCODFilialChange");
  // Here the plugin is only notified: its answer is ignored and the destination branch below is
  // still handled.
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->IsRegistered(evento)) {
    TPlgParamsLookTMovRelac plg;
    plg.Query = FLookTMovRelac;
    plg.IdMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    plg.CodFilial = filial->AsInteger();
    plg.CodTmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
    // The header dataset and the order-number setting have no member in the parameter object here,
    // so they travel as dynamic properties under these names.
    plg.setProperty("Movimento", QVariant::fromValue<QObject*>(cab));
    plg.setProperty("EdicaoNumPedido", TextoTipo("EDICAONUMPEDIDO") == u"1");
    plugins->Commands()->Execute(evento, false, &plg);
  }
  // When the type does not let the destination be edited, the destination branch follows the
  // origin.
  if (TextoTipo("EDICAOLOCALESTOQUEDESTINO") == u"N")
    TMovimentoServ::AtribuiDependente(cab->FieldByName(QStringLiteral("CODFILIALDESTINO")), filial->AsVariant());
}

// Tells whether the posting date differs from the date the movement type compares it with, by day
// only.
bool TdmMovimento::DataDifereLancamento()
{
  TDataSet* cab = TMov();
  const QDate lancamento = MovCamposData(cab->FindField(QStringLiteral("DATALANCAMENTO")));
  const QDate saida = MovCamposData(cab->FindField(QStringLiteral("DATASAIDA")));
  // The type set in the module comes first; the header's own type is the fallback.
  const QString tipo = GetCodTmv().isEmpty() ? cab->FieldByName(QStringLiteral("CODTMV"))->AsString() : GetCodTmv();
  // For types starting with 1 or 3 the comparison is with DATASAIDA, and a missing date on either
  // side counts as no difference.
  if (tipo.startsWith(u'1') || tipo.startsWith(u'3'))
    return lancamento.isValid() && saida.isValid() && lancamento != saida;
  if (!lancamento.isValid())
    return false;
  // For other types FLAGDATAMOV picks the date. With "2", a posting date of 10 May equals a
  // DATAEXTRA1 of 10 May at 14:00, so the answer is false. If the chosen date is empty, a valid
  // posting date counts as different.
  const QString flag = TextoTipo("FLAGDATAMOV");
  const char* coluna = flag == u"1"   ? "DATASAIDA"
                       : flag == u"2" ? "DATAEXTRA1"
                       : flag == u"3" ? "DATAEXTRA2"
                                      : "DATAEMISSAO";
  return lancamento != MovCamposData(cab->FindField(QLatin1String(coluna)));
}

// Only resets the flag: when the dates agree, a null or non-zero value becomes 0. When they differ
// nothing is written, so setting the flag is left to others. A read-only field is respected.
void TdmMovimento::VerificaExtemporaneo()
{
  TField* f = TMov()->FindField(QStringLiteral("EXTENPORANEO"));
  if (!f || f->ReadOnly || DataDifereLancamento())
    return;
  if (f->IsNull() || f->AsInteger() != 0)
    f->SetAsInteger(0);
}

// Delivery date is the issue date plus the term in calendar days: 10 March with a term of 5 gives
// 15 March at midnight. Nothing is written while the header is only being browsed, or when the
// term or issue date is missing.
void TdmMovimento::CalculaDataEntrega()
{
  TDataSet* cab = TMov();
  const TField* prazo = cab->FieldByName(QStringLiteral("PRAZOENTREGA"));
  const QDate emissao = MovCamposData(cab->FieldByName(QStringLiteral("DATAEMISSAO")));
  if (cab->State() == dsBrowse || prazo->IsNull() || !emissao.isValid())
    return;
  TMovimentoServ::AtribuiDependente(cab->FieldByName(QStringLiteral("DATAENTREGA")),
                                    QDateTime(emissao.addDays(prazo->AsInteger()), QTime(0, 0)));
}

// The inverse of CalculaDataEntrega: from 10 March to 15 March gives a term of 5. It acts only if
// the type allows editing both term and delivery date. A delivery before the issue date gives a
// negative term.
void TdmMovimento::CalculaPrazoEntrega()
{
  TDataSet* cab = TMov();
  const QDate entrega = MovCamposData(cab->FieldByName(QStringLiteral("DATAENTREGA")));
  const QDate emissao = MovCamposData(cab->FieldByName(QStringLiteral("DATAEMISSAO")));
  if (TextoTipo("EDICAOPRAZOENTREGA") != u"1" || TextoTipo("EDICAOENTREGA") != u"E" || cab->State() == dsBrowse ||
      !entrega.isValid() || !emissao.isValid())
    return;
  TMovimentoServ::AtribuiDependente(cab->FieldByName(QStringLiteral("PRAZOENTREGA")), int(emissao.daysTo(entrega)));
}
