// The code lists and the rules between the controls of the financial parameter dialog.
#include "PEdParam.h"
#include "PEdParamEstado.h"
#include "PEuCalc.h"
#include "PEuCliFor.h"
#include "PEuFormatos.h"
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "PLPluginMan.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

// Feeds the combos of the dialog from in-memory code lists and enables, hides, unticks or refuses
// controls according to what other controls and parameters hold. CriaListas creates the lists,
// CarregaListasBanco reads some of them from the database, and the Monta methods rebuild those
// that depend on options. LigaRegras connects the signals: toggled boxes go to CaixaAlterada, user
// clicks to CaixaClicada and focus changes to SaiuDoControle and EntrouNoControle, which pass on
// to the Regra methods. AplicaRegrasMostra runs the rules together for a record on display. The
// flags Carregando, Mostrando and AplicandoRegras in F tell many rules whether they may write
// fields or only adjust the screen.
std::function<bool()> ContabilidadeAceitaContasGlobais;

namespace {

using TPcnLinhas = QList<std::pair<QVariant, QString>>;

// Tested before queries on tables that a database may lack, so that the list stays empty or the
// check is skipped instead of the query failing.
bool PcnTabelaExiste(const QString& Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, Tabela);
}

// An unset hook counts as "no": calling an empty std::function would throw, so it is tested first.
bool PcnContasGlobais() { return ContabilidadeAceitaContasGlobais && ContabilidadeAceitaContasGlobais(); }

}  // namespace

// ---------------------------------------------------------------------------
// Lists

TQXSClientDataSet* TfdParamPcn::NovaLista(const QString& Nome, const QString& CampoCodigo,
                                          const QString& CampoDescricao, bool Texto)
{
  auto* l = new TQXSClientDataSet(this);
  l->SetName(Nome);
  // The lists are emptied and refilled again and again; with the change log off, the replaced rows
  // are not kept as pending changes.
  l->LogChanges = false;
  // A text code gets 25 characters; an integer field has no size, hence the 0.
  l->FieldDefs()->Add(CampoCodigo, Texto ? ftString : ftInteger, Texto ? 25 : 0);
  l->FieldDefs()->Add(CampoDescricao, ftString, 120);
  // The fields must be defined before this call, which builds the empty dataset from them.
  l->CreateDataSet();
  F->Listas.insert(Nome, l);
  // The name of the code field is kept per list because it differs between them: CodTab,
  // CodigoTabOpc, Codigo, CODIGO.
  F->CampoCodigoLista.insert(Nome, CampoCodigo);
  return l;
}

// Replaces all rows of a list, in the order given, which is the order shown and not that of the
// codes. It does not touch the combos; a caller that may run while combos already show the list
// calls Reanexa afterwards.
void TfdParamPcn::Preenche(const QString& Nome, const TPcnLinhas& Linhas)
{
  TQXSClientDataSet* l = Lista(Nome);
  l->EmptyDataSet();
  for (const auto& [codigo, texto] : Linhas)
    l->AppendRecord({codigo, texto});
  l->First();
}

// Makes every combo registered for the list read its rows again. A list without combos yields an
// empty set, so the call does nothing then.
void TfdParamPcn::Reanexa(const QString& Nome)
{
  for (TPcnComboLista* c : F->CombosDaLista.value(Nome))
    c->Recarrega();
}

// Creates every list and fills those with fixed texts. The date lists and the second budget level
// are built here from Marcado and Campo, so the parameter dataset must already be there. The
// cdsDif lists, tblDataRazao, TblDefaultEvc and tblTabOpc stay empty until their own Monta methods
// run, and the database lists until CarregaListasBanco.
void TfdParamPcn::CriaListas()
{
  const auto s = [](const char* T) { return QString::fromUtf8(T); };
  for (const char* nome : {"tblDatasDefault",
                           "tblDataConversaoBaixa",
                           "tblDataDefaultBaixa",
                           "tblDataContabInc",
                           "tblDataContabBx",
                           "tblDatasOpcionais",
                           "TblDatasEstornoInc",
                           "TblDatasEstornoBx",
                           "tblDatasEstornoXCx",
                           "tblDatasDefaultXCx",
                           "tblDatasCustCh",
                           "tblDataRazao",
                           "tblRateio",
                           "tblTabOp",
                           "tblAcaoValor",
                           "tblDefNumCheque",
                           "tblDefaultContabil",
                           "tblDefaultContabilExtrato",
                           "tblDefNumInclusao",
                           "tblTabNivel1Orcamento",
                           "tblTabNivel2Orcamento",
                           "tblCNPJObrigatorio",
                           "cdsDifMaior",
                           "cdsDifMenor",
                           "cdsDifMaiorRetCob",
                           "cdsDifMenorRetCob",
                           "cdsDifMaiorRetPag",
                           "cdsDifMenorRetPag",
                           "wtOrigemDefIRRF",
                           "wtControlCfoVencidos",
                           "lookDataGeracaoIR",
                           "QryLkpRelRecibo",
                           "QryLkpRelBalSessao"})
    NovaLista(QString::fromLatin1(nome));
  // These lists have code and description fields with names of their own, so both are passed
  // explicitly.
  NovaLista(QStringLiteral("TblDefaultEvc"), QStringLiteral("CodTab"), QStringLiteral("DescTab"));
  NovaLista(QStringLiteral("tblTabOpc"), QStringLiteral("CodigoTabOpc"), QStringLiteral("NomeTabOpc"));
  NovaLista(QStringLiteral("tblAdiantamentoPagRec"), QStringLiteral("Codigo"), QStringLiteral("PagRec"));
  NovaLista(QStringLiteral("LookFormatoAutent"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  // The codes of this list are letters, D and B, so its code field is text.
  NovaLista(QStringLiteral("LookTipoAutent"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), true);
  for (const char* nome : {"qTipoDoc", "qMoeda", "qLookFormula", "qCalendario"})
    NovaLista(QString::fromLatin1(nome), QStringLiteral("Codigo"), QStringLiteral("Descricao"), true);
  Lista(QStringLiteral("QryLkpRelRecibo"))->Close();
  // The two report lists need a third column, so they are closed, their definitions cleared and
  // the datasets created again. Adding the field to an open dataset would not give its rows the
  // column.
  for (const char* nome : {"QryLkpRelRecibo", "QryLkpRelBalSessao"}) {
    TQXSClientDataSet* l = Lista(QString::fromLatin1(nome));
    l->Close();
    l->FieldDefs()->Clear();
    l->FieldDefs()->Add(QStringLiteral("Codigo"), ftInteger);
    l->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 120);
    // Holds the company that owns the report; CampoAlterado copies it to the parameter when a
    // report is chosen.
    l->FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftSmallint);
    l->CreateDataSet();
  }
  // Only tblDatasDefault offers the empty date "Nula"; the comparison passes true for that one
  // name.
  for (const char* nome : {"tblDatasDefault", "tblDataConversaoBaixa", "tblDataDefaultBaixa", "tblDataContabInc",
                           "tblDataContabBx", "tblDatasOpcionais", "TblDatasEstornoInc", "TblDatasEstornoBx",
                           "tblDatasEstornoXCx", "tblDatasDefaultXCx", "tblDatasCustCh"})
    MontaListaDatas(QString::fromLatin1(nome), QLatin1String(nome) == QLatin1String("tblDatasDefault"));
  Preenche(QStringLiteral("tblRateio"), {{0, s("Não Obrigatório")},
                                         {1, s("Obrigatório Sempre")},
                                         {2, s("Obrigatório a Receber")},
                                         {3, s("Obrigatório a Pagar")},
                                         {4, s("Não Usar Rateio")}});
  Preenche(QStringLiteral("tblTabOp"), {{0, s("Não Obrigatório")},
                                        {1, s("Obrigatório Sempre")},
                                        {2, s("Obrigatório a Receber")},
                                        {3, s("Obrigatório a Pagar")}});
  Preenche(QStringLiteral("tblAcaoValor"), {{0, s("Nada")},
                                            {1, s("Acrescentar")},
                                            {2, s("Descontar")},
                                            {3, s("Acrescentar se a pagar")},
                                            {4, s("Acrescentar se a receber")},
                                            {5, s("Descontar se a pagar")},
                                            {6, s("Descontar se a receber")}});
  Preenche(QStringLiteral("tblDefNumCheque"), {{0, s("Nº do Cheque")},
                                               {1, s("Nº Contábil da Inclusão")},
                                               {2, s("Nº do Documento")},
                                               {3, s("Nº do Mov. QX Medulon")},
                                               {4, s("Segundo Número")},
                                               {5, s("Referência do Lançamento")}});
  // The code is data and not a position: this list goes from 3 to 5, and LookFormatoAutent starts
  // with 1 before 0. Renumbering the entries would change the meaning of values already stored.
  Preenche(QStringLiteral("tblDefaultContabil"), {{0, s("Não Contábil  ")},
                                                  {1, s("Contábil      ")},
                                                  {2, s("Baixa Contábil")},
                                                  {3, s("A Contabilizar")},
                                                  {5, s("Buscar default do Cli/For")}});
  // The same codes as in tblDefaultContabil, without 2 and 5.
  Preenche(QStringLiteral("tblDefaultContabilExtrato"),
           {{0, s("Não Contábil  ")}, {1, s("Contábil      ")}, {3, s("A Contabilizar")}});
  Preenche(QStringLiteral("tblDefNumInclusao"),
           {{0, s("Nº do Documento")}, {1, s("Referência do Lançamento")}, {2, s("Segundo Número")}});
  Preenche(QStringLiteral("tblTabNivel1Orcamento"), {{107, s("Centro de Custo")}, {106, s("Departamento")}});
  // Its entries depend on which optional tables are in use, so they are computed and not listed
  // here.
  MontaTabNivel2();
  Preenche(QStringLiteral("tblCNPJObrigatorio"),
           {{0, s("Não Obrigatório")}, {1, s("Obrigatório Sempre")}, {2, s("Obrigatório se CEI não preenchido")}});
  Preenche(QStringLiteral("tblAdiantamentoPagRec"), {{0, s("Sem default")}, {1, s("Receber")}, {2, s("Pagar")}});
  Preenche(QStringLiteral("wtOrigemDefIRRF"), {{1, s("Fornecedor")}, {2, s("Lançamento Original")}});
  Preenche(QStringLiteral("wtControlCfoVencidos"), {{0, s("Não Controlar")},
                                                    {1, s("Controlar Lançamentos a Receber")},
                                                    {2, s("Controlar Lançamentos a Pagar")},
                                                    {3, s("Controlar Todos")}});
  Preenche(QStringLiteral("lookDataGeracaoIR"),
           {{1, s("Emissão")}, {2, s("Vencimento")}, {3, s("Contab. Inclusão")}, {4, s("Baixa")}});
  Preenche(QStringLiteral("LookFormatoAutent"), {{1, s("Texto Alinhado a Direita")},
                                                 {0, s("Texto Alinhado a Esquerda")},
                                                 {2, s("Número Real Alinhado à Direita")},
                                                 {3, s("Número Real Alinhado à Esquerda")},
                                                 {6, s("Número Real 2 Casas Decimais Alinhado à Direita")}});
  Preenche(QStringLiteral("LookTipoAutent"),
           {{QStringLiteral("D"), s("Documento")}, {QStringLiteral("B"), s("Bobina")}});
}

// The database lists of the combos, read when the dialog is created.
void TfdParamPcn::CarregaListasBanco()
{
  const int coligada = CurrentCodColigada();
  // Shared reader for the lists. The query must return the code, the code to show and the
  // description in that order; a row "NF", "NF", "Nota" becomes the code NF with the text "NF -
  // Nota".
  const auto le = [this](const QString& Nome, const QString& Tabela, const QString& Sql, const QVariantList& Valores,
                         bool ComColigada = false) {
    TQXSClientDataSet* l = Lista(Nome);
    // Emptied before the table is tested, so a missing table leaves an empty list and not the rows
    // of an earlier reading.
    l->EmptyDataSet();
    if (PcnTabelaExiste(Tabela))
      ForEachSQLRecord(Sql, Valores, [l, ComColigada](TDataSet* Q) {
        QVariantList linha{Q->Fields(0)->Value(),
                           Q->Fields(1)->AsString() + QStringLiteral(" - ") + Q->Fields(2)->AsString()};
        // Asked for only by the report queries, whose fourth column is the company and whose lists
        // have a field to take it.
        if (ComColigada)
          linha << Q->Fields(3)->Value();
        l->AppendRecord(linha);
      });
    l->First();
    // The combos have to read the list again once its rows have changed, even if it ended up
    // empty.
    Reanexa(Nome);
  };
  le(QStringLiteral("qTipoDoc"), QStringLiteral("FTDO"),
     QStringLiteral("SELECT CODTDO AS C1, CODTDO AS C2, DESCRICAO FROM FTDO\nWHERE CODCOLIGADA = :1 ORDER BY CODTDO"),
     {coligada});
  le(QStringLiteral("qMoeda"), QStringLiteral("GMOEDA"),
     QStringLiteral("SELECT SIMBOLO AS C1, SIMBOLO AS C2, DESCRICAO FROM GMOEDA ORDER BY SIMBOLO"), {});
  le(QStringLiteral("qLookFormula"), QStringLiteral("GFORMULA"),
     QStringLiteral(
         "SELECT CODIGO AS C1, CODIGO AS C2, TITULO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = 'F' ORDER BY "
         "CODIGO"),
     {coligada});
  le(QStringLiteral("qCalendario"), QStringLiteral("GCALEND"),
     QStringLiteral("SELECT CODIGO AS C1, CODIGO AS C2, NOME FROM GCALEND ORDER BY CODIGO"), {});
  // The helper tests only RRELAT, but the query joins RRELTIP as well, so that table is tested
  // here. Both lists use one query and differ only in the report type; reports of company 0 are
  // offered along with those of the current company.
  for (auto [nome, tipo] : {std::pair{"QryLkpRelRecibo", "RECIBO"}, std::pair{"QryLkpRelBalSessao", "SESSAOCAIXA"}})
    if (PcnTabelaExiste(QStringLiteral("RRELTIP")))
      le(QString::fromLatin1(nome), QStringLiteral("RRELAT"),
         QStringLiteral("SELECT RRELAT.ID, RRELAT.CODRELATORIO, RRELAT.DESCRELATORIO, RRELAT.CODCOLIGADA FROM RRELAT "
                        "INNER JOIN RRELTIP ON RRELAT.IDTIPORELATORIO = RRELTIP.ID WHERE (RRELAT.CODCOLIGADA = 0 OR "
                        "RRELAT.CODCOLIGADA = :1) AND RRELTIP.CODTIPO = :2 ORDER BY RRELAT.DESCRELATORIO"),
         {coligada, QString::fromLatin1(tipo)}, true);
  // This combo has no list dataset behind it: its items are added directly, with the tax code as
  // item data.
  cTributo->clear();
  if (PcnTabelaExiste(QStringLiteral("TTRB")))
    ForEachSQLRecord(QStringLiteral("SELECT CODTRB, DESCRICAO FROM TTRB ORDER BY CODTRB"), {}, [this](TDataSet* Q) {
      cTributo->addItem(Q->Fields(0)->AsString() + QStringLiteral(" - ") + Q->Fields(1)->AsString(),
                        Q->Fields(0)->AsString());
    });
  // Adding the first item to an empty combo can make it current; -1 leaves no tax selected.
  cTributo->setCurrentIndex(-1);
}

// Tells whether an option is on. A check box on the dialog is asked first, since it shows the
// latest state; otherwise the field of TblParam decides. An unknown field and a null both count as
// off.
bool TfdParamPcn::Marcado(const QString& Campo) const
{
  if (auto* c = qobject_cast<QCheckBox*>(Controle(Campo)))
    return c->isChecked();
  TField* f = TblParam->FindField(Campo);
  if (!f || f->IsNull())
    return false;
  // Integer options count as on for any value but 0, so a field holding 2 is on as well.
  return f->DataType == ftBoolean ? f->AsBoolean() : f->AsInteger() != 0;
}

// The optional dates in use as the dialog shows them now, including edits not yet saved. Date n
// gets the code 7 + n, so date 1 is 8 and date 5 is 12. DatasOpcionaisRegistro gives the same
// codes and must stay in step.
TPcnLinhas TfdParamPcn::DatasOpcionaisDialogo() const
{
  TPcnLinhas out;
  for (int n = 1; n <= 5; ++n)
    if (Marcado(QStringLiteral("UsarDataOp%1").arg(n)))
      out.append({7 + n, Campo(QStringLiteral("NomeDataOp%1").arg(n))->AsString()});
  return out;
}

// The same entries taken from the parameter record instead of the dialog, so a change made on
// screen appears here only once that record holds it.
TPcnLinhas TfdParamPcn::DatasOpcionaisRegistro() const
{
  const TPECXParametros& r = *ParametrosPecuno();
  const bool usa[] = {r.UsarDataOp1, r.UsarDataOp2, r.UsarDataOp3, r.UsarDataOp4, r.UsarDataOp5};
  const QString nomes[] = {r.NomeDataOp1, r.NomeDataOp2, r.NomeDataOp3, r.NomeDataOp4, r.NomeDataOp5};
  TPcnLinhas out;
  // The index starts at 0 here, hence 8 + n where the dialog version has 7 + n: the first date is
  // 8 in both.
  for (int n = 0; n < 5; ++n)
    if (usa[n])
      out.append({8 + n, nomes[n]});
  return out;
}

// Rebuilds one date list by name and refreshes its combos. A code means the same date in whichever
// list it appears, such as 3 for the due date or 5 for the expected settlement; what differs is
// which dates are offered and in what order. Nula matters only for tblDatasDefault, and a name not
// handled here ends up with an empty list.
void TfdParamPcn::MontaListaDatas(const QString& Nome, bool Nula)
{
  const auto s = [](const char* T) { return QString::fromUtf8(T); };
  // The expected settlement date, code 5, is offered only while its option is on, so the lists
  // holding it have to be rebuilt when UsarDataPrevBx changes.
  const bool prev = Marcado(QStringLiteral("UsarDataPrevBx"));
  TPcnLinhas l;
  const std::pair<QVariant, QString> previsao{5, s("Previsão de Baixa")};
  if (Nome == QLatin1String("tblDatasDefault")) {
    if (Nula)
      l.append({0, s("Nula")});
    l += TPcnLinhas{{1, s("Sistema")}, {4, s("Emissão")}, {3, s("Vencimento")}, {2, s("Baixa")}};
    if (prev)
      l.append(previsao);
  } else if (Nome == QLatin1String("tblDataConversaoBaixa")) {
    l = {{1, s("Sistema")}, {4, s("Emissão")}, {3, s("Vencimento")}, {2, s("Baixa")}};
    if (prev)
      l.append(previsao);
  } else if (Nome == QLatin1String("tblDataDefaultBaixa")) {
    l = {{1, s("Sistema")}, {4, s("Emissão")}, {3, s("Vencimento")}, {6, s("Cheque")}};
    if (prev)
      l.append(previsao);
  } else if (Nome == QLatin1String("tblDataContabInc")) {
    l = {{1, s("Sistema")}, {4, s("Emissão")}, {3, s("Vencimento")}};
    if (prev)
      l.append(previsao);
    l += DatasOpcionaisDialogo();
  } else if (Nome == QLatin1String("tblDataContabBx")) {
    l = {{1, s("Sistema")},       {4, s("Emissão")}, {3, s("Vencimento")}, {6, s("Cheque")},
         {13, s("Comp. Cheque")}, {2, s("Baixa")},   {7, s("Inclusão")}};
    if (prev)
      l.append(previsao);
    // The optional dates take 8 to 12, which fits between the fixed codes 7 and 13 without a
    // clash.
    l += DatasOpcionaisDialogo();
  } else if (Nome == QLatin1String("tblDatasOpcionais")) {
    l = DatasOpcionaisDialogo();
  } else if (Nome == QLatin1String("TblDatasEstornoInc")) {
    // The reversal lists take the optional dates from the parameter record and not from the boxes
    // on screen.
    l = TPcnLinhas{{1, s("Sistema")}, {7, s("Contab. Inclusão")}} + DatasOpcionaisRegistro();
  } else if (Nome == QLatin1String("TblDatasEstornoBx")) {
    l = TPcnLinhas{{1, s("Sistema")}, {14, s("Contab. Baixa")}} + DatasOpcionaisRegistro();
  } else if (Nome == QLatin1String("tblDatasEstornoXCx")) {
    l = {{1, s("Sistema")}, {15, s("Contab. Extrato")}};
  } else if (Nome == QLatin1String("tblDatasDefaultXCx")) {
    l = {{1, s("Sistema")}};
    if (prev)
      l.append(previsao);
    l += TPcnLinhas{{4, s("Emissão")}, {13, s("Compensação")}, {3, s("Vencimento")}};
  } else if (Nome == QLatin1String("tblDatasCustCh")) {
    l = {{1, s("Sistema")}, {4, s("Emissão")}, {3, s("Vencimento")}};
    if (prev)
      l.append(previsao);
  }
  Preenche(Nome, l);
  Reanexa(Nome);
}

// Builds a list of what can explain a difference in value. PagRec is a bit mask: 2 selects side 1,
// 1 selects side 2 and 3 selects both. Subtrai picks the values that reduce the amount, otherwise
// those that increase it. The codes are 0 for Juros or Desconto, 1 to 8 for the optional values, 9
// for "Não baixar" and 10 for Multa.
void TfdParamPcn::MontaListaDiferencas(const QString& Nome, int PagRec, bool Subtrai, bool NaoBaixar)
{
  const TPECXParametros& r = *ParametrosPecuno();
  const QString nomes[] = {r.NomeValorOp1, r.NomeValorOp2, r.NomeValorOp3, r.NomeValorOp4,
                           r.NomeValorOp5, r.NomeValorOp6, r.NomeValorOp7, r.NomeValorOp8};
  TPcnLinhas l;
  if (Subtrai)
    l = {{0, QStringLiteral("Desconto")}};
  else
    l = {{0, QStringLiteral("Juros")}, {10, QStringLiteral("Multa")}};
  // SinalValorOpcional is compared with this sign, so a value whose sign is neither 1 nor -1
  // enters no list.
  const int sinal = Subtrai ? -1 : 1;
  for (int n = 1; n <= 8; ++n) {
    // One matching side is enough, and the flag keeps the value from being added twice. With mask
    // 3, a value that adds on side 1 and subtracts on side 2 enters both cdsDifMaior and
    // cdsDifMenor; with mask 2 only side 1 is asked.
    bool entra = false;
    for (int lado : {1, 2})
      if ((PagRec & (lado == 1 ? 2 : 1)) && SinalValorOpcional(lado, n) == sinal)
        entra = true;
    if (entra)
      l.append({n, nomes[n - 1]});
  }
  if (NaoBaixar)
    l.append({9, QStringLiteral("Não baixar")});
  Preenche(Nome, l);
  Reanexa(Nome);
}

// Rebuilds the six difference lists together. The Maior lists take the adding values and the Menor
// lists the subtracting ones; the general pair covers both sides, while the RetCob and RetPag
// pairs cover one side each and also offer not settling at all.
void TfdParamPcn::MontaDiferencas()
{
  MontaListaDiferencas(QStringLiteral("cdsDifMaior"), 3, false, false);
  MontaListaDiferencas(QStringLiteral("cdsDifMenor"), 3, true, false);
  MontaListaDiferencas(QStringLiteral("cdsDifMaiorRetCob"), 2, false, true);
  MontaListaDiferencas(QStringLiteral("cdsDifMenorRetCob"), 2, true, true);
  MontaListaDiferencas(QStringLiteral("cdsDifMaiorRetPag"), 1, false, true);
  MontaListaDiferencas(QStringLiteral("cdsDifMenorRetPag"), 1, true, true);
}

// Offers the optional tables in use as second budget level. Table n gets the code 199 + n, so the
// codes run from 200 to 204, while other lists number the same tables from 1 to 5.
void TfdParamPcn::MontaTabNivel2()
{
  TPcnLinhas l;
  for (int n = 1; n <= 5; ++n)
    if (Marcado(QStringLiteral("UsarTabOp%1").arg(n)))
      l.append({199 + n, Campo(QStringLiteral("NomeTabOp%1").arg(n))->AsString()});
  Preenche(QStringLiteral("tblTabNivel2Orcamento"), l);
  Reanexa(QStringLiteral("tblTabNivel2Orcamento"));
}

// Code 0 means no default, 1 to 5 are the optional tables in use and 6 is the document type, so a
// table that is not in use leaves a gap and does not shift the others.
void TfdParamPcn::MontaDefaultEvc()
{
  TPcnLinhas l{{0, QStringLiteral("Sem Default")}};
  for (int n = 1; n <= 5; ++n)
    if (Marcado(QStringLiteral("UsarTabOp%1").arg(n)))
      l.append({n, Campo(QStringLiteral("NomeTabOp%1").arg(n))->AsString()});
  l.append({6, QStringLiteral("Tipo de Documento")});
  Preenche(QStringLiteral("TblDefaultEvc"), l);
  Reanexa(QStringLiteral("TblDefaultEvc"));
}

void TfdParamPcn::MontaTabOpc()
{
  TPcnLinhas l;
  for (int n = 1; n <= 5; ++n)
    if (Marcado(QStringLiteral("UsarTabOp%1").arg(n)))
      l.append({n, Campo(QStringLiteral("NomeTabOp%1").arg(n))->AsString()});
  Preenche(QStringLiteral("tblTabOpc"), l);
  Reanexa(QStringLiteral("tblTabOpc"));
  // Runs after the rebuild so that the box of the table chosen as vendor is locked again.
  RegraVendor();
}

// Reads the use flags from the fields, not from the boxes: CampoAlterado calls it when one of the
// UsarDataOp or NomeDataOp fields changes, and the field holds the new value then. The fixed codes
// 4 and 16 lie outside the range 8 to 12 of the optional dates.
void TfdParamPcn::MontaDataRazao()
{
  TPcnLinhas l{{4, QStringLiteral("Emissão ")}, {16, QStringLiteral("Entrada")}};
  for (int n = 1; n <= 5; ++n) {
    TField* uso = Campo(QStringLiteral("UsarDataOp%1").arg(n));
    if (!uso->IsNull() && uso->AsInteger() == 1)
      l.append({7 + n, Campo(QStringLiteral("NomeDataOp%1").arg(n))->AsString()});
  }
  Preenche(QStringLiteral("tblDataRazao"), l);
  Reanexa(QStringLiteral("tblDataRazao"));
}

// ---------------------------------------------------------------------------
// Enabling helpers

void TfdParamPcn::Habilita(const QString& Campo, bool Habilitado, bool DesmarcaSeDesabilitado)
{
  // The name is looked up among the controls of the dialog; a name without a control is ignored,
  // label included.
  QWidget* c = Controle(Campo);
  if (!c)
    return;
  c->setEnabled(Habilitado);
  if (QLabel* l = Rotulo(Campo))
    l->setEnabled(Habilitado);
  // Unticking is optional because several callers only want to lock a box and keep its stored
  // value.
  if (!Habilitado && DesmarcaSeDesabilitado)
    if (auto* box = qobject_cast<QCheckBox*>(c); box && box->isChecked()) {
      // This emits toggled, so outside loading CaixaAlterada runs for this box too and the rules
      // that depend on it follow. The chain ends because a box that is already unticked is not
      // touched again.
      box->setChecked(false);
      // The field is cleared only in edit mode and not during loading; merely showing a record
      // must not modify it.
      if (Editando() && !F->Carregando) {
        // The parameter has the same name as the method and hides it, hence this->.
        TField* f = this->Campo(Campo);
        // Options are stored as boolean or as integer fields, and each needs its own setter.
        if (f->DataType == ftBoolean)
          f->SetAsBoolean(false);
        else
          f->SetAsInteger(0);
      }
    }
}

// Sets each direct child explicitly as well as the group. Enabling a group therefore also enables
// children that another rule had locked, so rules for single controls inside it have to run after
// this call.
void TfdParamPcn::HabilitaGrupo(QWidget* Grupo, bool Habilitado)
{
  for (QWidget* w : Grupo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    w->setEnabled(Habilitado);
  Grupo->setEnabled(Habilitado);
}

// Follows a "use" box: opens or locks its group, then rebuilds what depends on the optional items
// in use. It does nothing until the dialog is showing, because AplicaRegrasMostra sets the groups
// then.
void TfdParamPcn::CaixaDeUsoClick(QCheckBox* Caixa)
{
  if (!F->Mostrando)
    return;
  QWidget* grupo = F->GrupoDaCaixa.value(Caixa);
  // Groups inside gbOpCliFor are left out, since RegraOpcionaisCliFor switches that whole block at
  // once.
  QWidget* cliFor = findChild<QWidget*>(QStringLiteral("gbOpCliFor"));
  if (grupo && !(cliFor && cliFor->isAncestorOf(grupo)))
    HabilitaGrupo(grupo, Caixa->isChecked());
  // Has to follow HabilitaGrupo, which may just have enabled a formula and a default value that
  // exclude each other.
  HabilitaFormulas(Marcado(QStringLiteral("UsarFormulasParaValores")));
  MontaListaDatas(QStringLiteral("tblDataContabInc"), false);
  MontaListaDatas(QStringLiteral("tblDataContabBx"), false);
  MontaListaDatas(QStringLiteral("tblDatasOpcionais"), false);
  MontaDiferencas();
  const QString campo = F->CampoDoControle.value(Caixa);
  // A table no longer in use cannot stay mandatory. The last character gives its number:
  // UsarTabOp3 clears ObrigTabOp3 and ObrigTabOp3Extrato.
  if (!Caixa->isChecked() && campo.startsWith(QLatin1String("UsarTabOp")) && Editando()) {
    const QString n = campo.right(1);
    Campo(QStringLiteral("ObrigTabOp") + n)->SetAsInteger(0);
    Campo(QStringLiteral("ObrigTabOp%1Extrato").arg(n))->SetAsInteger(0);
  }
}

namespace {
// The amount an edit's text reads as; 0 for an empty text or one that is not a number.
double PcnValorTexto(const QString& Texto)
{
  QString t = Texto.trimmed();
  // Dots are thousands separators and go first, then the comma becomes the decimal point:
  // "1.234,50" turns into "1234.50". In the opposite order the decimal point would be removed too,
  // giving 123450.
  t.remove(u'.');
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}
}  // namespace

// A default value and a formula for the same amount exclude each other. The formulas are enabled
// first, only where the default value is zero; then each default value is locked if its formula is
// enabled and filled. The second step reads the enabled state set by the first, so the order
// matters. With F_ false every formula is locked and so every default value is open.
void TfdParamPcn::HabilitaFormulas(bool F_)
{
  for (int n = 1; n <= 8; ++n) {
    auto* def = Controle<QLineEdit>(QStringLiteral("DefaultValorOp%1").arg(n));
    // An empty default reads as 0 and leaves the formula open; "5,00" locks it.
    const bool on = F_ && Marcado(QStringLiteral("UsarValorOp%1").arg(n)) && qFuzzyIsNull(PcnValorTexto(def->text()));
    Controle(QStringLiteral("DfFormulaValorOp%1").arg(n))->setEnabled(on);
  }
  for (const char* c : {"DfFormulaJuros", "DfFormulaDesconto", "DfFormulaCapitalizacao"})
    Habilita(QString::fromLatin1(c), F_);
  auto* multa = Controle<QLineEdit>(QStringLiteral("ValorDefaultMulta"));
  Habilita(QStringLiteral("DfFormulaMulta"), F_ && qFuzzyIsNull(PcnValorTexto(multa->text())));
  if (auto* l = findChild<QLabel*>(QStringLiteral("lblFormulaValorOp")))
    l->setEnabled(F_);
  auto* fm = Controle<QComboBox>(QStringLiteral("DfFormulaMulta"));
  // For example, a default of 0 with a formula chosen locks the value; once the formula is emptied
  // and this runs again, the value opens.
  Habilita(QStringLiteral("ValorDefaultMulta"), !(fm->isEnabled() && !fm->currentText().isEmpty()));
  for (int n = 1; n <= 8; ++n) {
    auto* f = Controle<QComboBox>(QStringLiteral("DfFormulaValorOp%1").arg(n));
    Controle(QStringLiteral("DefaultValorOp%1").arg(n))->setEnabled(!(f->isEnabled() && !f->currentText().isEmpty()));
  }
}

// Shows the complement that suits the action of optional value N: the complement field for an
// adding action, the cAteVencimento control for a discount, and neither for action 0.
void TfdParamPcn::AjustaAcaoValor(int N)
{
  const int acao = Campo(QStringLiteral("AcaoValorOp%1").arg(N))->AsInteger();
  // The field of value 8 is spelled differently from the other seven: ComplAcaoValorOp8 against
  // ComplAcaoValOp1 to ComplAcaoValOp7.
  const QString complemento = N == 8 ? QStringLiteral("ComplAcaoValorOp8") : QStringLiteral("ComplAcaoValOp%1").arg(N);
  // The codes are those of tblAcaoValor: 1, 3 and 4 add, 2, 5 and 6 discount, either in general or
  // only to pay or to receive.
  const bool soma = acao == 1 || acao == 3 || acao == 4;
  const bool subtrai = acao == 2 || acao == 5 || acao == 6;
  Controle(complemento)->setVisible(soma);
  Rotulo(complemento)->setVisible(soma);
  findChild<QWidget*>(QStringLiteral("cAteVencimento%1").arg(N))->setVisible(subtrai);
  TField* c = Campo(complemento);
  // Under a discount the complement may only be 0 or 1. A value left from an adding action, such
  // as 3, goes back to 0; a null stays null and nothing is written during loading.
  if (subtrai && !c->IsNull() && c->AsInteger() != 0 && c->AsInteger() != 1 && !F->Carregando) {
    // The row has to be in edit mode before the field is set.
    EditaLinha();
    c->SetAsInteger(0);
  }
}

// ---------------------------------------------------------------------------
// Rules

void TfdParamPcn::RegraGlobais()
{
  // The order matters: DepTransfMutuoContabil is decided by UsarMutuo, which this first call may
  // just have unticked. UsarMutuo itself needs the integration, shared customers and suppliers,
  // and an accounting that admits shared accounts.
  Habilita(QStringLiteral("UsarMutuo"),
           Marcado(QStringLiteral("IntegracaoQXRatium")) && Marcado(QStringLiteral("AceitaCfoGlobal")) &&
               PcnContasGlobais(),
           true);
  Habilita(QStringLiteral("DefaultCfoGlobal"), Marcado(QStringLiteral("AceitaCfoGlobal")), true);
  Habilita(QStringLiteral("DepTransfMutuoContabil"), Marcado(QStringLiteral("UsarMutuo")), true);
}

// The optional table chosen as vendor must stay in use, so its box is locked. With 0, or no
// choice, no number matches and all five boxes are open.
void TfdParamPcn::RegraVendor()
{
  const int vendor = Campo(QStringLiteral("TabOpcVendor"))->AsInteger();
  for (int n = 1; n <= 5; ++n)
    Controle(QStringLiteral("UsarTabOp%1").arg(n))->setEnabled(n != vendor);
}

// Code 4 is "Não Usar Rateio" in tblRateio. The two apportionment options are locked only when
// both cost centre and department are set to it; one still in use keeps them open. Being locked
// does not untick them.
void TfdParamPcn::RegraRateio()
{
  const bool ccu = Campo(QStringLiteral("ObrigUsarRatCCu"))->AsInteger() == 4;
  const bool dep = Campo(QStringLiteral("ObrigUsarRatDep"))->AsInteger() == 4;
  if (ccu)
    Habilita(QStringLiteral("CCuDefaultRat"), Controle(QStringLiteral("CCuDefaultRat"))->isEnabled(), false),
        Controle<QCheckBox>(QStringLiteral("CCuDefaultRat"))->setChecked(false);
  Habilita(QStringLiteral("ConsisteRatPorValorBx"), !(ccu && dep));
  Habilita(QStringLiteral("ConsiderarRatNoOrcamento"), !(ccu && dep));
}

// Mostra tells display from a change by the user. On display the screen is set to zero and
// unticked where the control is off, but the days field is not written; after a change, 0 is also
// stored if the row is being edited.
void TfdParamPcn::RegraCliVencidos(bool Mostra)
{
  const bool controla = Campo(QStringLiteral("ControlarCliVencidos"))->AsInteger() != 0;
  if (!controla) {
    Controle<QLineEdit>(QStringLiteral("DiasVencidosCliente"))->setText(QStringLiteral("0"));
    if (!Mostra && Editando())
      Campo(QStringLiteral("DiasVencidosCliente"))->SetAsInteger(0);
    Controle<QCheckBox>(QStringLiteral("BloquearCliVencidos"))->setChecked(false);
  }
  Habilita(QStringLiteral("DiasVencidosCliente"), controla);
  Habilita(QStringLiteral("BloquearCliVencidos"), controla, !Mostra);
}

// Without the control of overdue customers the group and its controls are locked. The days and the
// blocking box are reset only when the user switches it off, not while AplicaRegrasMostra runs, so
// showing a record leaves its stored days alone.
void TfdParamPcn::RegraCliAtraso()
{
  const bool on = Marcado(QStringLiteral("ControlarCliAtraso"));
  HabilitaGrupo(findChild<QWidget*>(QStringLiteral("gbAtraso")), on);
  for (const char* c : {"DiasAtrasoCliente", "BloquearCliAtraso", "ComplDiasAtraso"})
    Habilita(QString::fromLatin1(c), on);
  if (!on && F->Mostrando && !F->AplicandoRegras) {
    Controle<QLineEdit>(QStringLiteral("DiasAtrasoCliente"))->setText(QStringLiteral("0"));
    if (Editando())
      Campo(QStringLiteral("DiasAtrasoCliente"))->SetAsInteger(0);
    Habilita(QStringLiteral("BloquearCliAtraso"), false, true);
  }
}

// Shows as many table combos as there are budget levels: none for 0, the first for 1, both for 2.
void TfdParamPcn::RegraNiveisOrcamento()
{
  const int n = Campo(QStringLiteral("NumeroDeNiveisOrcamento"))->AsInteger();
  for (const char* c : {"TabNivel1Orcamento"}) {
    Controle(QString::fromLatin1(c))->setVisible(n == 1 || n == 2);
    Rotulo(QString::fromLatin1(c))->setVisible(n == 1 || n == 2);
  }
  Controle(QStringLiteral("TabNivel2Orcamento"))->setVisible(n == 2);
  Rotulo(QStringLiteral("TabNivel2Orcamento"))->setVisible(n == 2);
  Reanexa(QStringLiteral("tblTabNivel2Orcamento"));
  // Choosing two levels clears the second table to 0, a code that no entry of
  // tblTabNivel2Orcamento has, so the user must pick one. This is skipped during loading and
  // display, which would otherwise lose the stored choice.
  if (n == 2 && Editando() && !F->Carregando && !F->AplicandoRegras)
    Campo(QStringLiteral("TabNivel2Orcamento"))->SetAsInteger(0);
}

// Checked when the focus leaves ControlarLanPorOrc. A refused mode is set back to 0 before the
// exception is raised, so the row does not keep a budget control without valid tables.
void TfdParamPcn::RegraModoOrcamento()
{
  if (Campo(QStringLiteral("ControlarLanPorOrc"))->AsInteger() > 0 && !ValidaTabelasOrcamento()) {
    EditaLinha();
    Campo(QStringLiteral("ControlarLanPorOrc"))->SetAsInteger(0);
    throw Exception(QStringLiteral("Deve ser selecionada uma tabela para o segundo Nível do Orcamento."));
  }
}

// CapitalizarIndex has a meaning only with monthly capitalisation. Switching that off stores 0 and
// unticks the box; AplicaRegrasMostra repeats just the screen part, without writing the field.
void TfdParamPcn::RegraCapitalizacao()
{
  const bool on = Marcado(QStringLiteral("UsarCapMensal"));
  Controle(QStringLiteral("CapitalizarIndex"))->setEnabled(on);
  if (!on) {
    if (Editando() && !F->Carregando)
      Campo(QStringLiteral("CapitalizarIndex"))->SetAsInteger(0);
    Controle<QCheckBox>(QStringLiteral("CapitalizarIndex"))->setChecked(false);
  }
}

// Locks everything about partial settlement while it is not accepted. The options keep their
// values, except UsarPriorBxParcial, which is stored as 0 when the row is being edited and not
// loading.
void TfdParamPcn::RegraBaixaParcial()
{
  const bool on = Marcado(QStringLiteral("AceitarBaixaParc"));
  for (const char* c : {"EmissaoBxParc", "UsarPriorBxParcial", "DefaultHistBxPar", "ValoresOpBxParcial",
                        "DataVencParcela", "LevarJurosDescMultaBxParc"})
    Habilita(QString::fromLatin1(c), on);
  if (!on && Editando() && !F->Carregando)
    Campo(QStringLiteral("UsarPriorBxParcial"))->SetAsInteger(0);
}

// UsarDevAdiMesmoLan joins returns and advances, so it needs both options; VincDevolucaoVrLiquido
// needs returns only.
void TfdParamPcn::RegraDevolucao()
{
  Habilita(QStringLiteral("UsarDevAdiMesmoLan"),
           Marcado(QStringLiteral("UsarDevolucao")) && Marcado(QStringLiteral("UsarAdiantamento")), true);
  Habilita(QStringLiteral("VincDevolucaoVrLiquido"), Marcado(QStringLiteral("UsarDevolucao")), true);
}

// UsarBloqueio is on with 1 or 2, and a null counts as 0. Supervisor release is shown for 2 alone.
void TfdParamPcn::RegraBloqueio()
{
  const int b =
      Campo(QStringLiteral("UsarBloqueio"))->IsNull() ? 0 : Campo(QStringLiteral("UsarBloqueio"))->AsInteger();
  const bool on = b == 1 || b == 2;
  for (const char* c : {"InsLanBloqueado", "InsLanRecBloqueado", "ValMinimoBloqueio"})
    Habilita(QString::fromLatin1(c), on);
  // Any change of the blocking mode, even from 1 to 2, clears the minimum amount, so it has to be
  // entered again. Applying the rules for display does not.
  if (Editando() && !F->Carregando && !F->AplicandoRegras)
    Campo(QStringLiteral("ValMinimoBloqueio"))->SetAsCurrency(Currency());
  Controle(QStringLiteral("DesbloqueioSupervisorDif"))->setVisible(b == 2);
  // The boxes were only locked above; here they are also unticked, so blocked entries cannot stay
  // allowed once blocking is off.
  if (!on) {
    Habilita(QStringLiteral("InsLanBloqueado"), false, true);
    Habilita(QStringLiteral("InsLanRecBloqueado"), false, true);
  }
}

// UsarDataPrevBx cannot be changed while the conversion date or one of the five optional default
// dates uses code 5. Unticking it would remove that entry from lists in which it is still the
// chosen value.
void TfdParamPcn::RegraPrevisaoBaixa()
{
  bool previsao = Campo(QStringLiteral("DataConversaoBx"))->AsInteger() == 5;
  for (int n = 1; n <= 5; ++n)
    previsao = previsao || Campo(QStringLiteral("DefaultDataOp%1").arg(n))->AsInteger() == 5;
  Controle(QStringLiteral("UsarDataPrevBx"))->setEnabled(!previsao);
}

void TfdParamPcn::RegraPrevisaoVisivel()
{
  const bool on = Marcado(QStringLiteral("UsarDataPrevBx"));
  Controle(QStringLiteral("AceitaPrevFimSemReceber"))->setVisible(on);
  Controle(QStringLiteral("AceitaPrevFimSemPagar"))->setVisible(on);
}

// The sequential code needs a purely numeric mask: "####" and an empty mask qualify, "##.##" does
// not. Desmarca is true when the user leaves the mask and false on display, where the boxes are
// only locked.
void TfdParamPcn::RegraMascaraCliFor(bool Desmarca)
{
  static const QRegularExpression soNumeros(QStringLiteral("^#*$"));
  const bool numerica = soNumeros.match(Controle<QLineEdit>(QStringLiteral("MascaraCliFor"))->text()).hasMatch();
  Habilita(QStringLiteral("UsarCodCFOSequencial"), numerica, Desmarca);
  // BloquearCodCfo depends on the sequential code, so it is unticked along with it; otherwise it
  // just follows the state of UsarCodCFOSequencial.
  if (!numerica && Desmarca)
    Habilita(QStringLiteral("BloquearCodCfo"), false, true);
  else
    Habilita(QStringLiteral("BloquearCodCfo"), Marcado(QStringLiteral("UsarCodCFOSequencial")));
}

// The three CNPJ options exclude one another: ticking one locks and unticks the other two, and
// with none ticked all are open.
void TfdParamPcn::RegraCNPJ()
{
  const bool unico = Marcado(QStringLiteral("CNPJUnico"));
  const bool oito = Marcado(QStringLiteral("CNPJOitoDigitosUnicos"));
  const bool cei = Marcado(QStringLiteral("CNPJIgualSeCEIDiferente"));
  Habilita(QStringLiteral("CNPJUnico"), !cei && !oito, true);
  // CNPJUnico is read again instead of using a value taken earlier, because the call before may
  // have unticked it.
  Habilita(QStringLiteral("CNPJOitoDigitosUnicos"), !cei && !Marcado(QStringLiteral("CNPJUnico")), true);
  Habilita(QStringLiteral("CNPJIgualSeCEIDiferente"),
           !Marcado(QStringLiteral("CNPJUnico")) && !Marcado(QStringLiteral("CNPJOitoDigitosUnicos")), true);
  Q_UNUSED(unico);
}

// While CPFs need not be unique, the exception for repeated ones is set to true and locked. Field
// and box are both written, so that they agree whichever is read next.
void TfdParamPcn::RegraCPF()
{
  const bool unico = Marcado(QStringLiteral("CPFUnico"));
  Habilita(QStringLiteral("PermiteCPFRepetDifIEProdRural"), unico);
  if (!unico && Editando() && !F->Carregando) {
    Campo(QStringLiteral("PermiteCPFRepetDifIEProdRural"))->SetAsBoolean(true);
    Controle<QCheckBox>(QStringLiteral("PermiteCPFRepetDifIEProdRural"))->setChecked(true);
  }
}

// Switches the whole block of optional customer and supplier data, at every depth and not only the
// direct children. Limpa is true only for a click of the user; then switching off also stores 0 in
// the nine use flags.
void TfdParamPcn::RegraOpcionaisCliFor(bool Limpa)
{
  const bool on = Marcado(QStringLiteral("UsarOpCliFor"));
  auto* g = findChild<QWidget*>(QStringLiteral("gbOpCliFor"));
  for (QWidget* w : g->findChildren<QWidget*>()) {
    w->setEnabled(on);
    // The text colour is set by hand for each control, normal or greyed, and taken from the
    // palette of the application.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, on ? QApplication::palette().color(QPalette::WindowText)
                                        : QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    w->setPalette(p);
  }
  g->setEnabled(on);
  if (!on && Limpa && Editando())
    for (const char* c :
         {"UsarAlfaCliFor1", "UsarAlfaCliFor2", "UsarAlfaCliFor3", "UsarValorCliFor1", "UsarValorCliFor2",
          "UsarValorCliFor3", "UsarDataCliFor1", "UsarDataCliFor2", "UsarDataCliFor3"}) {
      Campo(QString::fromLatin1(c))->SetAsInteger(0);
    }
}

void TfdParamPcn::RegraEventoContabil()
{
  const bool on = Marcado(QStringLiteral("UsarEventoContab"));
  Habilita(QStringLiteral("RegerarContabilizacao"), on, true);
  for (const char* c : {"EventoBxContSoPecuno", "BuscarCxaChequeParcial", "TblOpDefaultEvc", "EventoIRPessoaJurid",
                        "EventoIRPessoaFisica", "EventoINSS"})
    Habilita(QString::fromLatin1(c), on);
  // The event codes are set to null and not to 0, so no event remains chosen. Display and loading
  // leave them alone.
  if (!on && Editando() && !F->Carregando && !F->AplicandoRegras)
    for (const char* c : {"EventoIRPessoaJurid", "EventoIRPessoaFisica", "EventoINSS"})
      Campo(QString::fromLatin1(c))->Clear();
  // Depends on two boxes, which is why CaixaAlterada calls this method for CCuDefaultRat as well.
  Habilita(QStringLiteral("RatCCuPriorEvCont"), Marcado(QStringLiteral("CCuDefaultRat")) && on);
}

// Keeps the export options compatible. ContabilUmParaUm excludes the counterpart and both
// groupings, and UsarContrapartida excludes the groupings too, while the debit and credit
// groupings may be on together. Mudou names the box that changed; an empty name evaluates them
// all, as on display.
void TfdParamPcn::RegraExportacao(const QString& Mudou)
{
  // Enables a box if none of its excluded ones is ticked; otherwise locks and unticks it.
  const auto avalia = [this](const char* Caixa, std::initializer_list<const char*> Exclui) {
    bool livre = true;
    for (const char* e : Exclui)
      livre = livre && !Marcado(QString::fromLatin1(e));
    Habilita(QString::fromLatin1(Caixa), livre, true);
  };
  const auto contra = [&] {
    avalia("UsarContrapartida", {"ContabilUmParaUm", "ExportarAgrupado", "ExportarAgrupCredito"});
  };
  const auto deb = [&] { avalia("ExportarAgrupado", {"ContabilUmParaUm", "UsarContrapartida"}); };
  const auto cred = [&] { avalia("ExportarAgrupCredito", {"ContabilUmParaUm", "UsarContrapartida"}); };
  const auto um = [&] {
    avalia("ContabilUmParaUm", {"ExportarAgrupado", "ExportarAgrupCredito", "UsarContrapartida"});
  };
  const auto agrupa = [&] {
    // The complement option needs some form of grouping, so it is unticked when the last of the
    // three is switched off.
    Habilita(QStringLiteral("AgrupaSeComplDif"),
             Marcado(QStringLiteral("ExportarAgrupado")) || Marcado(QStringLiteral("ExportarAgrupCredito")) ||
                 Marcado(QStringLiteral("SempreAgruparCheques")),
             true);
  };
  // The box that changed is not evaluated itself, only those it affects. Ticking ContabilUmParaUm
  // thus locks the other three and is not locked in turn.
  if (Mudou == QLatin1String("ContabilUmParaUm")) {
    contra();
    deb();
    cred();
  } else if (Mudou == QLatin1String("ExportarAgrupado") || Mudou == QLatin1String("ExportarAgrupCredito")) {
    contra();
    um();
    agrupa();
  } else if (Mudou == QLatin1String("UsarContrapartida") || Mudou == QLatin1String("AgrupaSeComplDif")) {
    deb();
    cred();
    um();
  } else if (Mudou == QLatin1String("SempreAgruparCheques")) {
    agrupa();
  } else {
    contra();
    deb();
    cred();
    um();
    agrupa();
  }
}

// The fallback to the entry is available only where the origin is 1, "Fornecedor" in
// wtOrigemDefIRRF; otherwise it is unticked. An empty Origem evaluates all taxes. INSS is matched
// by prefix because two origin fields decide it, and one of them being 1 is enough.
void TfdParamPcn::RegraOrigem(const QString& Origem)
{
  const auto um = [this](const char* C) { return Campo(QString::fromLatin1(C))->AsInteger() == 1; };
  if (Origem.isEmpty() || Origem == QLatin1String("OrigemDefOpcIRRF"))
    Habilita(QStringLiteral("BuscarOpcIRRFLanSeCfoVazio"), um("OrigemDefOpcIRRF"), true);
  if (Origem.isEmpty() || Origem.startsWith(QLatin1String("OrigemDefOpcINSS")))
    Habilita(QStringLiteral("BuscarOpcINSSLanSeCfoVazio"), um("OrigemDefOpcINSS") || um("OrigemDefOpcINSSEmpregador"),
             true);
  if (Origem.isEmpty() || Origem == QLatin1String("OrigemDefOpcTributo"))
    Habilita(QStringLiteral("BuscarOpcTrbLanSeCfoVazio"), um("OrigemDefOpcTributo"), true);
}

// Refuses to lower the INSS minimum to zero while FVALORINSS has rows of the company without an
// IDLANINSS. The saved parameter is compared with the edited field, so the query runs only if the
// saved minimum was above zero and the new one is zero.
void TfdParamPcn::RegraValorMinimoINSS()
{
  const double gravado = ParametrosPecuno()->ValorMinimoINSS;
  TField* f = Campo(QStringLiteral("ValorMinimoINSS"));
  if (gravado > 0 && f->AsCurrency() == Currency() && PcnTabelaExiste(QStringLiteral("FVALORINSS")) &&
      ExistsSQL(QStringLiteral("SELECT IDLAN FROM FVALORINSS (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLANINSS IS NULL"),
                {CurrentCodColigada()})) {
    // The saved minimum is put back before the exception, so the refused zero is not left in the
    // row.
    EditaLinha();
    f->SetAsCurrency(Currency(gravado));
    throw Exception(
        QStringLiteral("O valor mínimo do INSS só poderá ser alterado para \"zero\", se não "
                       "existiremvalores pendentes de INSS a serem incluídos."));
  }
}

void TfdParamPcn::RegraRecibo()
{
  const bool on = Marcado(QStringLiteral("CxEmitirRecibo"));
  for (const char* c : {"CxRelReciboBaixaId", "CxRelReciboEstornoId", "CxRelReciboXCxID"})
    Habilita(QString::fromLatin1(c), on);
}

void TfdParamPcn::RegraLoteEstorno()
{
  // Zero or a negative number means there is no lot to check, and without CLOTE there is nothing
  // to check it against.
  const int lote = Campo(QStringLiteral("NumLoteEstorno"))->AsInteger();
  if (lote <= 0 || !PcnTabelaExiste(QStringLiteral("CLOTE")))
    return;
  const QString app =
      ExecSQLValor(QStringLiteral("SELECT INTEGRAAPLICACAO FROM CLOTE WHERE CODCOLIGADA = :1 AND CODLOTE = :2"),
                   {CurrentCodColigada(), lote}, QStringLiteral("F"))
          .toString();
  // Only lots marked "F" in INTEGRAAPLICACAO are accepted. The focus returns to the field before
  // the exception so the user can correct the number.
  if (app != QLatin1String("F")) {
    QXSSetFocus(Controle(QStringLiteral("NumLoteEstorno")));
    throw Exception(QStringLiteral("Este lote não foi gerado pelo QX Pecuno."));
  }
}

// The mask of a register is fixed once the register holds codes of the company.
void TfdParamPcn::MascaraSomenteLeitura(QLineEdit* Mascara, const QString& Coluna, const QString& Tabela)
{
  if (!PcnTabelaExiste(Tabela))
    return;
  QString hint, filtro;
  // The lock hint and the company condition are filled in by these calls and then placed into the
  // statement as text.
  GetNoLockHint(hint);
  CondicaoColigadaCliFor(filtro);
  const int n =
      ExecSQLValor(QStringLiteral("SELECT COUNT(%1) FROM %2 %3 WHERE %4").arg(Coluna, Tabela, hint, filtro), {}, 0)
          .toInt();
  // The state is set both ways: a register without codes makes the mask editable again. A control
  // that is not a TQXSDBEdit is left as it is.
  if (auto* e = qobject_cast<TQXSDBEdit*>(Mascara))
    e->SetReadOnly(n > 0);
}

// Refreshes a page when its tab is opened, since its contents may depend on options changed on
// other pages: the default events and the second budget level list the optional tables in use at
// that moment. It serves the main tabs and those inside Lançamentos.
void TfdParamPcn::PaginaAtivada(QWidget* Pagina)
{
  if (Pagina == this->Pagina(QStringLiteral("Lançamentos")))
    MostraPagina(QStringLiteral("Lançamentos/Geral"));
  else if (Pagina == this->Pagina(QStringLiteral("Cli/For")))
    RegraOpcionaisCliFor(false);
  else if (Pagina == this->Pagina(QStringLiteral("Contabilidade"))) {
    MostraPagina(QStringLiteral("Contabilidade/Geral"));
    MontaDefaultEvc();
  } else if (Pagina == this->Pagina(QStringLiteral("Lançamentos/Orçamento")))
    MontaTabNivel2();
  else if (Pagina == this->Pagina(QStringLiteral("Opcionais")))
    Controle(QStringLiteral("FiltroDocenta"))
        ->setVisible(QXSPlugin() && QXSPlugin()->Commands() &&
                     QXSPlugin()->Commands()->IsRegistered(QStringLiteral("TccFilDocenta")));
}

// Brings all controls in line with the record on display. The groups come first, because
// HabilitaGrupo enables every direct child and would undo the finer locks set by the rules after
// it.
void TfdParamPcn::AplicaRegrasMostra()
{
  // Tells the rules that this is display and not a change by the user, so several of them skip
  // their resets. The previous value returns when the method ends, even through an exception.
  const QScopedValueRollback aplicando(F->AplicandoRegras, true);
  for (QCheckBox* c : F->CaixasDeUso)
    if (QWidget* g = F->GrupoDaCaixa.value(c); g && !findChild<QWidget*>(QStringLiteral("gbOpCliFor"))->isAncestorOf(g))
      HabilitaGrupo(g, c->isChecked());
  for (const char* c : {"ConsisteDtVencimentoRec", "ConsisteDtVencimento"}) {
    auto* box = Controle<QCheckBox>(QString::fromLatin1(c));
    HabilitaGrupo(F->GrupoDaCaixa.value(box), box->isChecked());
  }
  RegraPrevisaoBaixa();
  RegraPrevisaoVisivel();
  RegraRateio();
  for (int n = 1; n <= 8; ++n)
    AjustaAcaoValor(n);
  RegraGlobais();
  RegraVendor();
  RegraCliVencidos(true);
  RegraCliAtraso();
  RegraNiveisOrcamento();
  Controle(QStringLiteral("CampoLanCobSemReg"))->setEnabled(Marcado(QStringLiteral("UsarCNAB")));
  Habilita(QStringLiteral("VrLimiteInfTED"), Marcado(QStringLiteral("VerificarDadosPgtoRemessa")));
  // Sequential numbering and copying the reference exclude each other. If a record has both,
  // UsarNumDocSequencial wins and CopiaRefParaDoc is unticked.
  if (Marcado(QStringLiteral("UsarNumDocSequencial")))
    Habilita(QStringLiteral("CopiaRefParaDoc"), false, true);
  else if (Marcado(QStringLiteral("CopiaRefParaDoc")))
    Habilita(QStringLiteral("UsarNumDocSequencial"), false, true);
  Controle(QStringLiteral("CapitalizarIndex"))->setEnabled(Marcado(QStringLiteral("UsarCapMensal")));
  if (!Marcado(QStringLiteral("UsarCapMensal")))
    Controle<QCheckBox>(QStringLiteral("CapitalizarIndex"))->setChecked(false);
  RegraBaixaParcial();
  F->PainelPrioridade->setVisible(Marcado(QStringLiteral("UsarPriorBxParcial")));
  RegraDevolucao();
  RegraBloqueio();
  Habilita(QStringLiteral("UsarMoedaVinculoAdiantamento"), Marcado(QStringLiteral("UsarMultiplasMoedas")), true);
  Habilita(QStringLiteral("LevarTabOpSeIguaisEBxVariosLan"), Marcado(QStringLiteral("LevarTabelasOpcionaisAoExtrato")),
           true);
  HabilitaFormulas(Marcado(QStringLiteral("UsarFormulasParaValores")));
  RegraMascaraCliFor(false);
  Habilita(QStringLiteral("TcfObrigatorio"), Marcado(QStringLiteral("UsarTipoCliFor")));
  RegraCNPJ();
  // Only the lock is applied; RegraCPF would also write the exception field if the row is being
  // edited.
  Habilita(QStringLiteral("PermiteCPFRepetDifIEProdRural"), Marcado(QStringLiteral("CPFUnico")));
  RegraOpcionaisCliFor(false);
  findChild<QWidget*>(QStringLiteral("gbContasRazao"))->setEnabled(Marcado(QStringLiteral("UsarVlrsContRazao")));
  RegraEventoContabil();
  RegraExportacao(QString());
  RegraOrigem(QString());
  RegraRecibo();
  // Hides or shows an inner tab. The index is looked up from the page widget, so the order of the
  // tabs does not matter.
  const auto sub = [this](const QString& P, bool V) {
    QWidget* p = Pagina(P);
    QTabWidget* t = F->TabsDaPagina.value(p);
    t->setTabVisible(t->indexOf(p), V);
  };
  sub(QStringLiteral("Impostos/Tributos/Imposto de Renda"), Marcado(QStringLiteral("UsarIRRF")));
  sub(QStringLiteral("Impostos/Tributos/INSS"), Marcado(QStringLiteral("GerarINSSAutomatico")));
}

// Runs the rule for a box whose state changed. It is reached through toggled, so it also runs when
// another rule unticks a box and passes the effect on; questions and warnings for the user belong
// in CaixaClicada.
void TfdParamPcn::CaixaAlterada(const QString& C)
{
  const auto sub = [this](const QString& P, bool V) {
    QWidget* p = Pagina(P);
    QTabWidget* t = F->TabsDaPagina.value(p);
    t->setTabVisible(t->indexOf(p), V);
  };
  if (C == QLatin1String("AceitaCfoGlobal") || C == QLatin1String("IntegracaoQXRatium"))
    RegraGlobais();
  else if (C == QLatin1String("UsarMutuo"))
    Habilita(QStringLiteral("DepTransfMutuoContabil"), Marcado(C), true);
  else if (C == QLatin1String("UsarNumDocSequencial") || C == QLatin1String("CopiaRefParaDoc")) {
    // Each of the two boxes acts on the other one: ticking it locks and unticks its partner,
    // unticking it frees the partner.
    const QString outra = C == QLatin1String("CopiaRefParaDoc") ? QStringLiteral("UsarNumDocSequencial")
                                                                : QStringLiteral("CopiaRefParaDoc");
    Habilita(outra, !Marcado(C), true);
  } else if (C == QLatin1String("UsarIRRF"))
    sub(QStringLiteral("Impostos/Tributos/Imposto de Renda"), Marcado(C));
  else if (C == QLatin1String("GerarINSSAutomatico"))
    sub(QStringLiteral("Impostos/Tributos/INSS"), Marcado(C));
  else if (C == QLatin1String("UsarCNAB"))
    Controle(QStringLiteral("CampoLanCobSemReg"))->setEnabled(Marcado(C));
  else if (C == QLatin1String("VerificarDadosPgtoRemessa"))
    Habilita(QStringLiteral("VrLimiteInfTED"), Marcado(C));
  else if (C == QLatin1String("UsarCapMensal") || C == QLatin1String("UsarSerieDocumento"))
    RegraCapitalizacao();
  else if (C == QLatin1String("AceitarBaixaParc"))
    RegraBaixaParcial();
  else if (C == QLatin1String("UsarPriorBxParcial"))
    F->PainelPrioridade->setVisible(Marcado(C));
  else if (C == QLatin1String("UsarDevolucao") || C == QLatin1String("UsarAdiantamento"))
    RegraDevolucao();
  else if (C == QLatin1String("UsarMultiplasMoedas"))
    Habilita(QStringLiteral("UsarMoedaVinculoAdiantamento"), Marcado(C), true);
  else if (C == QLatin1String("LevarTabelasOpcionaisAoExtrato"))
    Habilita(QStringLiteral("LevarTabOpSeIguaisEBxVariosLan"), Marcado(C), true);
  else if (C == QLatin1String("ControlarCliAtraso"))
    RegraCliAtraso();
  else if (C == QLatin1String("UsarFormulasParaValores"))
    HabilitaFormulas(Marcado(C));
  else if (C == QLatin1String("UsarDataPrevBx") || C == QLatin1String("UsarMesCompetencia")) {
    // UsarDataPrevBx decides whether code 5 is offered, so these date lists are rebuilt; only the
    // first has the empty date.
    MontaListaDatas(QStringLiteral("tblDatasDefault"), true);
    for (const char* l : {"tblDataConversaoBaixa", "tblDataDefaultBaixa", "tblDataContabInc", "tblDataContabBx"})
      MontaListaDatas(QString::fromLatin1(l), false);
    RegraPrevisaoVisivel();
  } else if (C == QLatin1String("ConsisteDtVencimentoRec") || C == QLatin1String("ConsisteDtVencimento")) {
    auto* box = Controle<QCheckBox>(C);
    HabilitaGrupo(F->GrupoDaCaixa.value(box), box->isChecked());
  } else if (C == QLatin1String("UsarTipoCliFor")) {
    // A change before the dialog shows is skipped, since AplicaRegrasMostra sets this lock itself.
    if (F->Mostrando)
      Habilita(QStringLiteral("TcfObrigatorio"), Marcado(C));
  } else if (C == QLatin1String("UsarCodCFOSequencial"))
    Habilita(QStringLiteral("BloquearCodCfo"), Marcado(C), true);
  else if (C == QLatin1String("UsarOpCliFor"))
    RegraOpcionaisCliFor(false);
  else if (C == QLatin1String("UsarVlrsContRazao"))
    findChild<QWidget*>(QStringLiteral("gbContasRazao"))->setEnabled(Marcado(C));
  else if (C == QLatin1String("UsarEventoContab") || C == QLatin1String("CCuDefaultRat"))
    RegraEventoContabil();
  else if (C == QLatin1String("ContabilUmParaUm") || C == QLatin1String("ExportarAgrupado") ||
           C == QLatin1String("ExportarAgrupCredito") || C == QLatin1String("UsarContrapartida") ||
           C == QLatin1String("AgrupaSeComplDif") || C == QLatin1String("SempreAgruparCheques"))
    RegraExportacao(C);
  else if (C == QLatin1String("CxEmitirRecibo"))
    RegraRecibo();
  else if (C.startsWith(QLatin1String("CNPJ")))
    RegraCNPJ();
}

// A click of the user on a box (after the box wrote its field).
void TfdParamPcn::CaixaClicada(const QString& C)
{
  auto* box = Controle<QCheckBox>(C);
  // Given to the duplicate checks so that they can put a yes or no question to the user.
  const auto pergunta = [](const QString& Texto) { return MessageDlg(Texto, mtInformation, mbYes | mbNo); };
  const bool globais = Marcado(QStringLiteral("AceitaCfoGlobal"));
  // Keeps the tick only if the check passed; otherwise box and field are both set back. RegraCNPJ
  // then runs in either case, so the other CNPJ options match the final state.
  const auto mantem = [&](bool Passou) {
    if (!Passou) {
      box->setChecked(false);
      Campo(C)->SetAsBoolean(false);
    }
    RegraCNPJ();
  };
  if (C == QLatin1String("CNPJUnico") && box->isChecked() && Editando())
    mantem(ConsisteCgcCpfDuplicados(QStringLiteral("J"), globais, false, pergunta));
  else if (C == QLatin1String("CNPJOitoDigitosUnicos") && box->isChecked() && Editando())
    mantem(ConsisteCNPJOitoDigitos(globais, pergunta));
  else if (C == QLatin1String("CNPJIgualSeCEIDiferente") && box->isChecked() && Editando())
    mantem(ConsisteCNPJCEIRepetidos(globais, pergunta));
  else if ((C == QLatin1String("CPFUnico") || C == QLatin1String("PermiteCPFRepetDifIEProdRural")) && Editando()) {
    // Both boxes lead to the same check: a change to the exception can turn CPFs that were allowed
    // to repeat into duplicates. If the check fails, it is CPFUnico that is unticked, whichever
    // box was clicked.
    auto* cpf = Controle<QCheckBox>(QStringLiteral("CPFUnico"));
    if (cpf->isChecked() &&
        !ConsisteCgcCpfDuplicados(QStringLiteral("F"), globais,
                                  Marcado(QStringLiteral("PermiteCPFRepetDifIEProdRural")), pergunta)) {
      cpf->setChecked(false);
      Campo(QStringLiteral("CPFUnico"))->SetAsBoolean(false);
    }
    RegraCPF();
  } else if (C == QLatin1String("UsarOpCliFor"))
    RegraOpcionaisCliFor(true);
  else if (C == QLatin1String("UsarNotaCredito") && !box->isChecked() && ParametrosPecuno()->UsarNotaCredito &&
           PcnTabelaExiste(QStringLiteral("FLAN")) && ExisteLanAbertoComNotaCredito()) {
    // Credit notes cannot be switched off while open entries still have one. It applies only if
    // the saved parameter had the option on, so a tick made in this edit can be taken back freely.
    MessageDlg(QStringLiteral("Este parâmetro não pode ser desmarcado.\rExistem notas de crédito vinculadas e não "
                              "baixadas."),
               mtInformation, mbOK);
    box->setChecked(true);
    Campo(C)->SetAsBoolean(true);
  } else if (C == QLatin1String("VincDevolucaoVrLiquido") && box->isChecked() && Editando())
    MessageDlg(QStringLiteral("ATENÇÃO! Ao marcar esta opção, os processos de baixa e emissão de cheques para os "
                              "lançamentos exigirão um maior tempo de processamento."),
               mtInformation, mbOK);
  else if ((C == QLatin1String("UsarValorLiquido") || C == QLatin1String("ConsidCarenciaCalcJuros")) && Editando() &&
           Marcado(QStringLiteral("UsarValorLiquido")))
    MessageDlg(QStringLiteral("ATENÇÃO! Ao marcar esta opção, a seleção de lançamentos na visão exigirá um maior tempo "
                              "de processamento."),
               mtInformation, mbOK);
}

// Runs the rule for a field whose value changed. The parameter hides the method Campo, so the
// method is reached through this-> below.
void TfdParamPcn::CampoAlterado(TField* Campo)
{
  const QString c = Campo->FieldName;
  if (c == QLatin1String("TabOpcVendor"))
    RegraVendor();
  else if (c == QLatin1String("ObrigUsarRatCCu") || c == QLatin1String("ObrigUsarRatDep"))
    RegraRateio();
  else if (c == QLatin1String("ControlarCliVencidos"))
    RegraCliVencidos(false);
  else if (c == QLatin1String("NumeroDeNiveisOrcamento"))
    RegraNiveisOrcamento();
  else if (c == QLatin1String("UsarBloqueio"))
    RegraBloqueio();
  else if (c.startsWith(QLatin1String("AcaoValorOp"))) {
    // The last character of the name is the number of the value: AcaoValorOp3 adjusts value 3.
    if (F->Mostrando)
      AjustaAcaoValor(c.right(1).toInt());
  } else if (c == QLatin1String("DataConversaoBx") || c.startsWith(QLatin1String("DefaultDataOp")) ||
             c == QLatin1String("DataCheque") || c == QLatin1String("DataDefaultBaixaReceber") ||
             c == QLatin1String("DataDefaultBaixaPagar") || c == QLatin1String("DataContabInc") ||
             c == QLatin1String("DataContabBx"))
    RegraPrevisaoBaixa();
  else if (c.startsWith(QLatin1String("UsarDataOp")) || c.startsWith(QLatin1String("NomeDataOp")))
    MontaDataRazao();
  else if (c.startsWith(QLatin1String("OrigemDefOpc")))
    RegraOrigem(c);
  else if (c.startsWith(QLatin1String("CxRel")) && c.endsWith(QLatin1String("Id"), Qt::CaseInsensitive)) {
    // Reports of the cash session come from a list of their own; the other report fields share the
    // receipt list.
    const QString lista = c.startsWith(QLatin1String("CxRelBalSessao")) ? QStringLiteral("QryLkpRelBalSessao")
                                                                        : QStringLiteral("QryLkpRelRecibo");
    TQXSClientDataSet* l = Lista(lista);
    // The two letters of the ending are replaced: CxRelReciboBaixaId gives CxRelReciboBaixaCodCol.
    // The ending is matched without regard to case because CxRelReciboXCxID ends in capitals.
    const QString col = c.left(c.size() - 2) + QStringLiteral("CodCol");
    // A report may belong to company 0 or to the current one, so its company is stored with the
    // id. If the id is not in the list, the company field keeps its value.
    if (l->Locate(QStringLiteral("Codigo"), Campo->Value()))
      this->Campo(col)->SetValue(l->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
  }
}

// Leaving a control, and entering one.
void TfdParamPcn::SaiuDoControle(const QString& C)
{
  if (C == QLatin1String("MascaraCliFor"))
    RegraMascaraCliFor(true);
  else if (C == QLatin1String("ValorMinimoINSS"))
    RegraValorMinimoINSS();
  else if (C == QLatin1String("NumLoteEstorno"))
    RegraLoteEstorno();
  else if (C == QLatin1String("ControlarLanPorOrc"))
    RegraModoOrcamento();
  else if (C == QLatin1String("ValorDefaultMulta") || C == QLatin1String("DfFormulaMulta") ||
           C.startsWith(QLatin1String("DefaultValorOp")) || C.startsWith(QLatin1String("DfFormulaValorOp")))
    HabilitaFormulas(Marcado(QStringLiteral("UsarFormulasParaValores")));
  else if (C.startsWith(QLatin1String("AcaoValorOp")))
    MontaDiferencas();
  else if (auto* e = Controle<QLineEdit>(C); e && e->property("pcnBusca").isValid() && !e->text().trimmed().isEmpty()) {
    // The pcnBusca property of an edit names the table its code must exist in. Empty edits and
    // edits without the property never get here, so clearing a code is accepted.
    const QString tabela = e->property("pcnBusca").toString();
    // Without the table the code cannot be checked and is kept as typed.
    if (!PcnTabelaExiste(tabela))
      return;
    bool existe = false;
    QVariant dono;  // the company of the supplier or account found
    const int coligada = CurrentCodColigada();
    if (tabela == QLatin1String("TEVENTOSCONT")) {
      // the company's events not of the settlement
      QString filtro;
      // The filter is applied only if TITMEVC exists; otherwise the event code alone is looked up.
      // For events dono stays null, so no company is stored.
      FiltroEventosContabeis(coligada, false, filtro);
      existe = PcnTabelaExiste(QStringLiteral("TITMEVC"))
                   ? ExistsSQL(QStringLiteral("SELECT CODEVENTO FROM TEVENTOSCONT WHERE CODEVENTO = :1 AND ") + filtro,
                               {e->text().toInt()})
                   : ExistsSQL(QStringLiteral("SELECT CODEVENTO FROM TEVENTOSCONT WHERE CODEVENTO = :1"),
                               {e->text().toInt()});
    } else if (tabela == QLatin1String("FCFO")) {
      // suppliers of the company (and shared ones) that are not customers only
      const bool global = Marcado(QStringLiteral("AceitaCfoGlobal"));
      // Where shared suppliers are not accepted, the third parameter repeats the current company
      // and adds nothing. MAX prefers the company's own record: found in 0 and 1 it gives 1, found
      // only in 0 it gives 0, and with no match it gives null.
      QString sql = QStringLiteral(
          "SELECT MAX(CODCOLIGADA) FROM FCFO WHERE CODCFO = :1 AND (CODCOLIGADA = :2 OR CODCOLIGADA = :3)");
      // The condition on PAGREC is added only if the column exists; a null there does not exclude
      // the supplier.
      if (CampoExisteNaTabela(tabela, QStringLiteral("PAGREC")))
        sql += QStringLiteral(" AND (PAGREC <> 1 OR PAGREC IS NULL)");
      dono = ExecSQLValor(sql, {e->text().trimmed(), coligada, global ? 0 : coligada}, QVariant());
      existe = !dono.isNull();
    } else {
      // analytic accounts of the company (and of company 0 where the accounting admits them)
      QString sql = QStringLiteral(
          "SELECT MAX(CODCOLIGADA) FROM CCONTA WHERE CODCONTA = :1 AND (CODCOLIGADA = :2 OR CODCOLIGADA = :3)");
      if (CampoExisteNaTabela(tabela, QStringLiteral("ANALITICA")))
        sql += QStringLiteral(" AND ANALITICA = 1");
      dono = ExecSQLValor(sql, {e->text().trimmed(), coligada, PcnContasGlobais() ? 0 : coligada}, QVariant());
      existe = !dono.isNull();
    }
    if (!existe) {
      // a code not found is not kept
      EditaLinha();
      // The field is cleared before the exception, whose message comes from the edit itself.
      Campo(C)->Clear();
      throw Exception(e->property("pcnNaoExiste").toString());
    }
    const QString campoColigada = e->property("pcnColigada").toString();
    // The company is written only when it differs, so leaving an unchanged code does not put the
    // row into edit mode.
    if (!dono.isNull() && !campoColigada.isEmpty() && Campo(campoColigada)->AsInteger() != dono.toInt()) {
      EditaLinha();
      Campo(campoColigada)->SetAsInteger(dono.toInt());
    }
  }
}

// The mask is tested on entry, so the register is queried only when the user is about to edit it.
void TfdParamPcn::EntrouNoControle(const QString& C)
{
  if (C == QLatin1String("MascaraCliFor"))
    MascaraSomenteLeitura(Controle<QLineEdit>(C), QStringLiteral("CODCFO"), QStringLiteral("FCFO"));
  else if (C.startsWith(QLatin1String("MascaraTB"))) {
    // The last character selects the table: MascaraTB2 checks column CODTB2PCN of FTB2.
    const QString n = C.right(1);
    MascaraSomenteLeitura(Controle<QLineEdit>(C), QStringLiteral("CODTB%1PCN").arg(n), QStringLiteral("FTB") + n);
  }
}

// Connects the controls found in F->Controles at this moment, so they must all be registered
// before this is called.
void TfdParamPcn::LigaRegras()
{
  for (auto it = F->Controles.constBegin(); it != F->Controles.constEnd(); ++it) {
    const QString campo = it.key();
    if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
      // Toggled is emitted for changes made by code as well, so the rules react to each other;
      // loading is left out because AplicaRegrasMostra covers it.
      connect(box, &QCheckBox::toggled, this, Guarded([this, campo, box](bool) {
                if (F->Carregando)
                  return;
                // The group of the box comes first, since opening it enables all its children, and
                // the specific rule may then lock some again.
                if (F->CaixasDeUso.contains(box))
                  CaixaDeUsoClick(box);
                CaixaAlterada(campo);
              }));
      // Clicked is not emitted by setChecked, so questions appear only for the user. It follows
      // toggled, so the rules of CaixaAlterada have already run.
      connect(box, &QCheckBox::clicked, this, Guarded([this, campo](bool) {
                if (F->Mostrando)
                  CaixaClicada(campo);
              }));
    }
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Antes, QWidget* Agora) {
    // Losing the focus to another window or application is not treated as leaving a control, so
    // its check waits until the focus moves within the dialog.
    if (!Agora || Agora->window() != this || !F->Mostrando)
      return;
    for (auto it = F->Controles.constBegin(); it != F->Controles.constEnd(); ++it) {
      QWidget* c = it.value();
      // A control may contain the widget that really has the focus, so descendants count too.
      // Moving between two parts of the same control is neither leaving nor entering.
      const bool estava = Antes && (Antes == c || c->isAncestorOf(Antes));
      const bool esta = Agora == c || c->isAncestorOf(Agora);
      // The handlers run in the order of F->Controles, so the control entered may be handled
      // before the one left; neither handler may rely on the other having run.
      if (estava && !esta)
        QX_GUARD(SaiuDoControle(it.key()));
      if (!estava && esta)
        QX_GUARD(EntrouNoControle(it.key()));
    }
  });
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this](int I) {
            if (F->Mostrando)
              PaginaAtivada(PageCtrl->widget(I));
          }));
  // Lançamentos has tabs of its own, whose pages go through the same method; without them there is
  // nothing to connect.
  if (QTabWidget* lanc = F->AbasDaPagina.value(Pagina(QStringLiteral("Lançamentos"))))
    connect(lanc, &QTabWidget::currentChanged, this, Guarded([this, lanc](int I) {
              if (F->Mostrando)
                PaginaAtivada(lanc->widget(I));
            }));
}
