/*
 * Adds the credit section to the parameters page of the customer/supplier form: the credit limit
 * and a grid of the customer's financial entries. The constructor builds the controls with the
 * list part hidden, and Liga shows or hides the whole section by permission. The two list buttons
 * lead to MostraLista, which notes the chosen list in FTag, refreshes the amounts, has
 * MontaSQLLancamentos prepare LanAberto and opens it. The total buttons then work on that open
 * query and on FTag, so they depend on the last list shown. Leaving the limit field recalculates
 * the amounts if they are on screen.
 */
#include "PEdCfoCredito.h"
#include "PEDadosApp.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "PEuListaLancamentos.h"
#include "PEuUtil.h"
#include "FiltroUsuario.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSRound.h"
#include "QXSViewTools.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <QtGui/QPainter>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// A plain read-only box, not a bound control: its text changes only when code such as MostraLista
// writes it, so it must be refreshed explicitly after the data changes.
QLineEdit* CreditoValor(QWidget* Pai, const char* Nome)
{
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(140);
  return e;
}

}  // namespace

// Form is both the QObject parent and the source of the datasets used later, so this object does
// not outlive the form whose controls it adds to.
TCfoCredito::TCfoCredito(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Credito"));
  QWidget* pagina = Form->tsParametros;
  // Null if the page has no form layout. The groups are then still created as children of the
  // page, but the layout step at the end is skipped.
  auto* layout = qobject_cast<QFormLayout*>(pagina->layout());
  grpCredito = new QGroupBox(QStringLiteral(" &Crédito "), pagina);
  grpCredito->setObjectName(QStringLiteral("grpCredito"));
  auto* c = new QFormLayout(grpCredito);
  cLIMITECREDITO = new TQXSDBEdit(grpCredito);
  cLIMITECREDITO->setObjectName(QStringLiteral("cLIMITECREDITO"));
  cLIMITECREDITO->SetDataSource(Form->dsChild);
  cLIMITECREDITO->SetDataField(QStringLiteral("LIMITECREDITO"));
  // The filter reports when the focus leaves the limit, which is the moment the remaining credit
  // is recalculated.
  cLIMITECREDITO->installEventFilter(this);
  auto* l = new QLabel(QStringLiteral("&Limite de Crédito:"), grpCredito);
  l->setBuddy(cLIMITECREDITO);
  c->addRow(l, cLIMITECREDITO);

  grpLancamentos = new QGroupBox(QStringLiteral(" &Lançamentos "), pagina);
  grpLancamentos->setObjectName(QStringLiteral("grpLancamentos"));
  auto* v = new QVBoxLayout(grpLancamentos);
  auto* botoes = new QHBoxLayout;
  btnLanAberto = new QToolButton(grpLancamentos);
  btnLanAberto->setObjectName(QStringLiteral("btnLanAberto"));
  btnLanAberto->setText(QStringLiteral("Em aberto"));
  btnLanAberto->setToolTip(QStringLiteral("Lançamentos em aberto do cliente"));
  btnLanBaixados = new QToolButton(grpLancamentos);
  btnLanBaixados->setObjectName(QStringLiteral("btnLanBaixados"));
  btnLanBaixados->setText(QStringLiteral("Baixados"));
  btnLanBaixados->setToolTip(QStringLiteral("Lançamentos baixados do cliente"));
  botoes->addWidget(btnLanAberto);
  botoes->addWidget(btnLanBaixados);
  lValorAberto = new QLabel(QStringLiteral("Valor em Aberto:"), grpLancamentos);
  eValorAberto = CreditoValor(grpLancamentos, "eValorAberto");
  lRestante = new QLabel(QStringLiteral("Restante do Lim. Crédito"), grpLancamentos);
  eRestante = CreditoValor(grpLancamentos, "eRestante");
  for (QWidget* w : QList<QWidget*>{lValorAberto, eValorAberto, lRestante, eRestante})
    botoes->addWidget(w);
  botoes->addStretch(1);
  v->addLayout(botoes);
  lLancamentos = new QLabel(QStringLiteral("Lançamentos"), grpLancamentos);
  v->addWidget(lLancamentos);

  LanAberto = new TQXSQuery(this);
  LanAberto->setObjectName(QStringLiteral("LanAberto"));
  LanAberto->DatabaseName = DefaultDatabaseName;
  // The condition is false for every row, so this text only gives the query a valid form without
  // entries. MontaSQLLancamentos replaces it before a list is shown.
  LanAberto->SetSQLText(QStringLiteral("SELECT * FROM FLAN WHERE 0=1"));
  // Attached to the open event because the query is opened anew for each list, and the value
  // fields need their format every time.
  LanAberto->AfterOpen = [](TDataSet* D) { FormataCamposValor(D, ParametrosPecuno()->NumCasasDecimais); };
  auto* atraso = new TIntegerField(LanAberto);
  atraso->FieldName = QStringLiteral("DIASATRASO");
  atraso->setObjectName(QStringLiteral("LanAbertoDIASATRASO"));
  // DIASATRASO is not read from the table: LanAbertoCalcFields works it out for each row.
  atraso->FieldKind = fkCalculated;
  atraso->DisplayLabel = QStringLiteral("Dias em Atraso");
  atraso->SetDataSet(LanAberto);
  // LanAbertoCalcFields puts nothing into these two fields. They give the two narrow columns at
  // the start of the grid a field to bind to.
  for (const char* nome : {"Icone", "Status"}) {
    auto* figura = new TStringField(LanAberto);
    figura->FieldName = QString::fromLatin1(nome);
    figura->setObjectName(QStringLiteral("LanAberto") + figura->FieldName);
    figura->FieldKind = fkCalculated;
    figura->Size = 1;
    figura->SetDataSet(LanAberto);
  }
  LanAberto->OnCalcFields = [this](TDataSet* D) { LanAbertoCalcFields(D); };
  dsLanAberto = new TQXSDataSource(this);
  dsLanAberto->setObjectName(QStringLiteral("dsLanAberto"));
  dsLanAberto->SetDataSet(LanAberto);
  dbgLanAberto = new TQXSDBGrid(grpLancamentos);
  dbgLanAberto->setObjectName(QStringLiteral("dbgLanAberto"));
  dbgLanAberto->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Whole rows can be selected in groups because sbtnTotalSelecionadoClick adds up the selected
  // entries.
  dbgLanAberto->MultiSelect = true;
  dbgLanAberto->setSelectionMode(QAbstractItemView::ExtendedSelection);
  dbgLanAberto->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgLanAberto->SetDataSource(dsLanAberto);
  dbgLanAberto->setItemDelegate(new TBitmapLancamentoDelegate(dbgLanAberto));
  for (const char* nome : {"Icone", "Status"})
    dbgLanAberto->AddColumn(QString::fromLatin1(nome), QString::fromLatin1(nome))->SetWidth(24);
  // The titles contain accented letters and are converted from UTF-8; the field names are plain
  // ASCII, for which Latin-1 gives the same result.
  for (const auto& [campo, titulo] :
       {std::pair{"IDLAN", "Ref."}, std::pair{"CODFILIAL", "Filial"}, std::pair{"CODTDO", "Tipo Doc."},
        std::pair{"NUMERODOCUMENTO", "Número Documento"}, std::pair{"DATAEMISSAO", "Emissão"},
        std::pair{"DATAVENCIMENTO", "Vencimento"}, std::pair{"VALORORIGINAL", "Valor Original"},
        std::pair{"VALORBAIXADO", "Valor Baixado"}, std::pair{"HISTORICO", "Histórico"}})
    dbgLanAberto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  // shown by the user through "Configurar Colunas" or by the financial parameters
  QList<std::pair<QString, QString>> ocultas = {{QStringLiteral("PAGREC"), QString()},
                                                {QStringLiteral("CODCXA"), QStringLiteral("Conta Caixa")},
                                                {QStringLiteral("CODMOEVALORORIGINAL"), QStringLiteral("Moeda")},
                                                {QStringLiteral("TEMCHEQUEPARCIAL"), QStringLiteral("Cheque Parcial")},
                                                {QStringLiteral("VALORJUROS"), QStringLiteral("Juros")},
                                                {QStringLiteral("VALORDESCONTO"), QStringLiteral("Desconto")},
                                                {QStringLiteral("DATABAIXA"), QStringLiteral("Data da Baixa")}};
  // The loops produce numbered names, here CAMPOALFAOP1 to CAMPOALFAOP3. They must match the names
  // in ConfiguraColunasLancamentos exactly, since a column is recognised there by its field name
  // alone.
  for (int n = 1; n <= 3; ++n)
    ocultas.append({QStringLiteral("CAMPOALFAOP%1").arg(n), QString()});
  for (int n = 1; n <= 5; ++n)
    ocultas.append({QStringLiteral("DATAOP%1").arg(n), QString()});
  for (int n = 1; n <= 8; ++n)
    ocultas.append({QStringLiteral("VALOROP%1").arg(n), QString()});
  ocultas.append({QStringLiteral("DIASATRASO"), QString()});
  for (int n = 1; n <= 5; ++n)
    ocultas.append({QStringLiteral("CODTB%1PCN").arg(n), QString()});
  ocultas.append({QStringLiteral("CODCCUSTO"), QStringLiteral("Centro de Custo")});
  ocultas.append({QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("Departamento")});
  for (const auto& [campo, titulo] : ocultas)
    dbgLanAberto->AddColumn(campo, titulo)->SetVisible(false);
  // Has to come after the columns are added, because it only adjusts columns that already exist in
  // the grid.
  ConfiguraColunasLancamentos();
  v->addWidget(dbgLanAberto, 1);
  auto* totais = new QHBoxLayout;
  sbtnTotalAberto = new QPushButton(grpLancamentos);
  sbtnTotalAberto->setObjectName(QStringLiteral("sbtnTotalAberto"));
  lTotalAberto = new QLabel(grpLancamentos);
  lTotalAberto->setObjectName(QStringLiteral("lTotalAberto"));
  sbtnTotalSelecionado = new QPushButton(grpLancamentos);
  sbtnTotalSelecionado->setObjectName(QStringLiteral("sbtnTotalSelecionado"));
  lTotalSelecionado = new QLabel(grpLancamentos);
  lTotalSelecionado->setObjectName(QStringLiteral("lTotalSelecionado"));
  for (QWidget* w : QList<QWidget*>{sbtnTotalAberto, lTotalAberto, sbtnTotalSelecionado, lTotalSelecionado})
    totais->addWidget(w);
  totais->addStretch(1);
  btnConfigurar = new QPushButton(QStringLiteral("Configurar Colunas"), grpLancamentos);
  btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
  totais->addWidget(btnConfigurar);
  v->addLayout(totais);
  // Until one of the two list buttons is pressed there is nothing to show, so the amounts, the
  // grid and the totals start hidden. MostraLista reveals them.
  for (QWidget* w :
       QList<QWidget*>{lValorAberto, eValorAberto, lRestante, eRestante, lLancamentos, dbgLanAberto, sbtnTotalAberto,
                       lTotalAberto, sbtnTotalSelecionado, lTotalSelecionado, btnConfigurar})
    w->setVisible(false);
  if (layout) {
    layout->addRow(grpCredito);
    layout->addRow(grpLancamentos);
  }
  connect(btnLanAberto, &QToolButton::clicked, this, Guarded([this] { btnLanAbertoClick(); }));
  connect(btnLanBaixados, &QToolButton::clicked, this, Guarded([this] { btnLanBaixadosClick(); }));
  connect(sbtnTotalAberto, &QPushButton::clicked, this, Guarded([this] { sbtnTotalAbertoClick(); }));
  connect(sbtnTotalSelecionado, &QPushButton::clicked, this, Guarded([this] { sbtnTotalSelecionadoClick(); }));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
}

// Each entry of the table ties a field name to two members of the parameters, one for whether the
// field is used and one for its title. A new optional field needs an entry here and a column in
// the constructor.
void TCfoCredito::ConfiguraColunasLancamentos()
{
  using P = TPECXParametros;
  struct TOpcional {
    QString Campo;
    bool P::*Usa;
    QString P::*Nome;
  };
  const TOpcional opcionais[] = {
      {QStringLiteral("CAMPOALFAOP1"), &P::UsarCampoAlfaOp1, &P::NomeCampoAlfaOp1},
      {QStringLiteral("CAMPOALFAOP2"), &P::UsarCampoAlfaOp2, &P::NomeCampoAlfaOp2},
      {QStringLiteral("CAMPOALFAOP3"), &P::UsarCampoAlfaOp3, &P::NomeCampoAlfaOp3},
      {QStringLiteral("DATAOP1"), &P::UsarDataOp1, &P::NomeDataOp1},
      {QStringLiteral("DATAOP2"), &P::UsarDataOp2, &P::NomeDataOp2},
      {QStringLiteral("DATAOP3"), &P::UsarDataOp3, &P::NomeDataOp3},
      {QStringLiteral("DATAOP4"), &P::UsarDataOp4, &P::NomeDataOp4},
      {QStringLiteral("DATAOP5"), &P::UsarDataOp5, &P::NomeDataOp5},
      {QStringLiteral("VALOROP1"), &P::UsarValorOp1, &P::NomeValorOp1},
      {QStringLiteral("VALOROP2"), &P::UsarValorOp2, &P::NomeValorOp2},
      {QStringLiteral("VALOROP3"), &P::UsarValorOp3, &P::NomeValorOp3},
      {QStringLiteral("VALOROP4"), &P::UsarValorOp4, &P::NomeValorOp4},
      {QStringLiteral("VALOROP5"), &P::UsarValorOp5, &P::NomeValorOp5},
      {QStringLiteral("VALOROP6"), &P::UsarValorOp6, &P::NomeValorOp6},
      {QStringLiteral("VALOROP7"), &P::UsarValorOp7, &P::NomeValorOp7},
      {QStringLiteral("VALOROP8"), &P::UsarValorOp8, &P::NomeValorOp8},
      {QStringLiteral("CODTB1PCN"), &P::UsarTabOp1, &P::NomeTabOp1},
      {QStringLiteral("CODTB2PCN"), &P::UsarTabOp2, &P::NomeTabOp2},
      {QStringLiteral("CODTB3PCN"), &P::UsarTabOp3, &P::NomeTabOp3},
      {QStringLiteral("CODTB4PCN"), &P::UsarTabOp4, &P::NomeTabOp4},
      {QStringLiteral("CODTB5PCN"), &P::UsarTabOp5, &P::NomeTabOp5},
  };
  const P* par = ParametrosPecuno();
  for (int i = 0; i < dbgLanAberto->ColumnCount(); ++i) {
    TColumn* c = dbgLanAberto->Columns(i);
    for (const TOpcional& o : opcionais)
      if (c->FieldName == o.Campo) {
        // With UsarDataOp2 true and NomeDataOp2 set to "Entrega", the DATAOP2 column becomes
        // visible under the title "Entrega". With an empty name it is shown but keeps the title it
        // had.
        c->SetVisible(par->*o.Usa);
        if (par->*o.Usa && !(par->*o.Nome).isEmpty())
          c->Title.Caption = par->*o.Nome;
      }
  }
  dbgLanAberto->ApplyColumnLayout();
}

// Counts the days from the due date to an end date that depends on the status. An open entry due
// on 10 March gives 5 on 15 March; one due on 20 March gives -5, so a negative number means it is
// not due yet.
void TCfoCredito::LanAbertoCalcFields(TDataSet* D)
{
  TField* atraso = D->FieldByName(QStringLiteral("DIASATRASO"));
  const int status = D->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger();
  const QDate vencimento = D->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date();
  QDate ate;
  if (status == 0)
    ate = QDate::currentDate();
  else if (status == 1 || status == 3) {
    if (TField* baixa = D->FindField(QStringLiteral("DATABAIXA")); baixa && !baixa->IsNull())
      ate = baixa->AsDateTime().date();
  }
  if (vencimento.isValid() && ate.isValid())
    atraso->SetAsInteger(int(vencimento.daysTo(ate)));
  else
    atraso->Clear();
}

void TCfoCredito::btnConfigurarClick()
{
  TfQXSViewConfig dialogo(FForm);
  dialogo.Executa(dbgLanAberto);
}

// A supervisor passes without the permission being looked up. Without the right both groups
// disappear, so the credit limit itself is hidden along with the entries.
void TCfoCredito::Liga()
{
  const bool pode = QXSApplication()->IsSupervisor() || TUserAutz().TemPermissao(962, 0);
  grpCredito->setVisible(pode);
  grpLancamentos->setVisible(pode);
}

// Asks SaldoAbertoCliFor instead of adding up the grid, so it works before a list is open. Zero is
// returned when the customer dataset is closed or the database has no FLAN table, so zero does not
// prove that nothing is owed.
Currency TCfoCredito::ValorEmAberto() const
{
  TdmCFOExt* dm = FForm->ModuloExt();
  auto* c = dm->CliFor;
  if (!c->Active() || !ExisteTabela(c->Database(), QStringLiteral("FLAN")))
    return Currency();
  return ArredondaPara(SaldoAbertoCliFor(c->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                         c->FieldByName(QStringLiteral("CODCFO"))->AsString()),
                       4);
}

// Builds the pattern from the configured number of decimals: 2 gives "#,##0.00", while 0 or a
// negative number gives "#,##0." without decimal digits.
QString TCfoCredito::Formata(Currency Valor) const
{
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  return DbConvert::FormatFloat(QStringLiteral("#,##0.") + QString(casas > 0 ? casas : 0, u'0'), Valor.ToDouble());
}

// Leaves LanAberto closed, with new text and all four parameters filled; the caller opens it.
// MostraLista passes 0 for the open list and 1 for the settled one.
void TCfoCredito::MontaSQLLancamentos(int Status)
{
  TDataSet* c = FForm->ModuloExt()->CliFor;
  // Two company codes are involved: CODCOLIGADA is the company being worked in, and CODCOLCFO is
  // the one the customer record belongs to. The IS NULL tests are needed because in SQL a null
  // compared with <> is not true, and such rows would drop out. The join also leaves out entries
  // whose document type is not in FTDO.
  QString sql = QStringLiteral(
      " SELECT FTDO.CODTDO, FLAN.* FROM FLAN,FTDO  WHERE FLAN.CODCOLIGADA=:CODCOLIGADA  AND   "
      "FLAN.CODCOLCFO=:CODCOLCFO "
      " AND   FLAN.CODCFO=:CODCFO  AND   STATUSLAN=:STATUSLAN  AND   (NFOUDUP IS NULL OR NFOUDUP <> 1)  AND   "
      "FLAN.CODCOLIGADA=FTDO.CODCOLIGADA  AND   FLAN.CODTDO=FTDO.CODTDO  AND   (FTDO.EDEVOLUCAO IS NULL OR "
      "FTDO.EDEVOLUCAO <> 4) ");
  // Besides entries with PAGREC equal to 2, this condition drops those where it is null, since no
  // null test accompanies it.
  if (ParametrosPecuno()->DesconsideraLanPagLimCred)
    sql += QStringLiteral(" AND FLAN.PAGREC <> 2 ");
  // The user's restriction is added only when the parameters do not let users see past their
  // filter and a filter for FLAN exists; a negative id means there is none.
  if (!ParametrosPecuno()->PermiteVisDadosFiltroUsu && RestrictionFilterId(QStringLiteral("FLAN")) >= 0) {
    // the fields of the entries give the restriction its columns
    QString restricao;
    const auto campos =
        OpenSQLQueryDB(FForm->ModuloExt()->CliFor->Database(), QStringLiteral("SELECT * FROM FLAN WHERE 0=1"), {});
    GetFiltroRestricaoUsuario(QStringLiteral("FLAN"), false, QStringLiteral("mm/dd/yyyy"), restricao, QString(),
                              campos.get());
    if (!restricao.isEmpty())
      sql += QStringLiteral(" AND ") + restricao;
  }
  // The query is closed before its text changes, and the parameters are filled after that, because
  // ParamByName looks for names that the new text brings in.
  LanAberto->Close();
  LanAberto->SetSQLText(sql);
  LanAberto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  LanAberto->ParamByName(QStringLiteral("CODCOLCFO"))
      ->SetAsInteger(c->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
  LanAberto->ParamByName(QStringLiteral("CODCFO"))->SetAsString(c->FieldByName(QStringLiteral("CODCFO"))->AsString());
  LanAberto->ParamByName(QStringLiteral("STATUSLAN"))->SetAsInteger(Status);
}

// Both buttons share this path. The settled list hides the open amount and the remaining credit,
// since they say nothing about settled entries.
void TCfoCredito::MostraLista(bool Abertos)
{
  // Remembered for the total buttons, which compare it with 1 to know whether open or settled
  // amounts are being added up.
  FTag = Abertos ? 1 : 2;
  for (QWidget* w : QList<QWidget*>{lLancamentos, dbgLanAberto, sbtnTotalAberto, lTotalAberto, sbtnTotalSelecionado,
                                    lTotalSelecionado})
    w->setVisible(true);
  sbtnTotalAberto->setText(Abertos ? QStringLiteral("Total em aberto nesta coligada")
                                   : QStringLiteral("Total baixado nesta coligada  "));
  sbtnTotalSelecionado->setText(QStringLiteral("Total dos lançamentos selecionados"));
  for (QWidget* w : QList<QWidget*>{lValorAberto, eValorAberto, lRestante, eRestante})
    w->setVisible(Abertos);
  if (Abertos)
    btnConfigurar->setVisible(true);
  if (Abertos) {
    eValorAberto->setText(Formata(ValorEmAberto()));
    // Cleared first because MostraRestante returns without writing when the customer has no limit,
    // and the figure of a customer seen earlier would stay.
    eRestante->clear();
    MostraRestante();
  }
  // The totals belong to the list shown before. Closing the query ahead of the table test also
  // makes sure that a database without FLAN shows an empty grid instead of old rows.
  lTotalAberto->clear();
  lTotalSelecionado->clear();
  LanAberto->Close();
  // a company whose entries are not kept here lists nothing
  if (!ExisteTabela(FForm->ModuloExt()->CliFor->Database(), QStringLiteral("FLAN")))
    return;
  MontaSQLLancamentos(Abertos ? 0 : 1);
  LanAberto->Open();
  if (Abertos)
    CarregaConfigGrid(dbgLanAberto);
}

// Subtracts the open amount from the limit: 1000 with 250.50 open leaves 749.50, and a negative
// result means the limit is exceeded.
void TCfoCredito::MostraRestante()
{
  TDataSet* c = FForm->ModuloExt()->CliFor;
  if (!c->Active())
    return;
  const double limite = c->FieldByName(QStringLiteral("LIMITECREDITO"))->AsFloat();
  // A limit that rounds to zero is taken as no limit at all: 0.40 leaves the box untouched, while
  // 0.60 rounds to 1 and is calculated.
  if (std::nearbyint(limite) == 0)
    return;
  eRestante->setText(Formata(Currency(limite) - ValorEmAberto()));
}

void TCfoCredito::btnLanAbertoClick() { MostraLista(true); }

void TCfoCredito::btnLanBaixadosClick() { MostraLista(false); }

// Adds up the whole list on demand, not when it opens. The second argument is true for the settled
// list.
void TCfoCredito::sbtnTotalAbertoClick()
{
  const Currency total = SomaListaLancamentos(LanAberto, FTag != 1);
  lTotalAberto->setText(QStringLiteral("Total na col. %1 : %2").arg(CurrentCodColigada()).arg(Formata(total)));
}

void TCfoCredito::sbtnTotalSelecionadoClick()
{
  const QList<int> linhas = dbgLanAberto->SelectedRows();
  // The call without rows, as in the method above, covers the whole list. An empty selection is
  // therefore answered with zero here and never handed on as an empty list of rows.
  const Currency total = linhas.isEmpty() ? Currency() : SomaListaLancamentos(LanAberto, FTag != 1, linhas);
  lTotalSelecionado->setText(QStringLiteral("Selecionados: %1 - Total: %2 ").arg(linhas.size()).arg(Formata(total)));
}

void TCfoCredito::cLIMITECREDITOExit()
{
  // The box is visible only while the open list is on screen. This spares the balance query when
  // the limit is left before that list was shown or while the settled one is.
  if (!eValorAberto->isVisible())
    return;
  eValorAberto->setText(Formata(ValorEmAberto()));
  MostraRestante();
}

// Only observes the event: the base result is returned unchanged, so the field still handles
// losing the focus itself. RunGuarded is used because Qt does not support exceptions leaving an
// event handler.
bool TCfoCredito::eventFilter(QObject* Watched, QEvent* Event)
{
  const bool r = QObject::eventFilter(Watched, Event);
  if (Watched == cLIMITECREDITO && Event->type() == QEvent::FocusOut)
    RunGuarded([this] { cLIMITECREDITOExit(); });
  return r;
}
