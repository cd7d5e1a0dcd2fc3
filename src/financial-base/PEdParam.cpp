/*
 * Runs the dialog in which the financial parameters are edited. FormCreate loads the shared record
 * and copies it into the single row of TblParam, an in-memory table; the descriptors of
 * TabelaParametrosPecuno drive its columns and the copying both ways. btnOKClick writes the row
 * back to the record, checks it and stores it with the side tables in one transaction, restoring
 * the record on failure. F holds what these steps share: flags, values and keys as loaded, and the
 * maps of controls and pages. The combo that comes first ties a code field to a list of
 * descriptions.
 */
#include "PEdParam.h"
#include "PEdParamEstado.h"
#include "MDParametros.h"
#include "PEuCalc.h"
#include "PEuOrcamento.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopedValueRollback>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

// ===========================================================================
// The code-list combo

TPcnComboLista::TPcnComboLista(QWidget* Parent, TDataSet* Lista, const QString& CampoCodigo,
                               const QString& CampoDescricao)
    : QComboBox(Parent), FLista(Lista), FCampoCodigo(CampoCodigo), FCampoDescricao(CampoDescricao),
      FLink(std::make_unique<TFieldDataLink>(this))
{
  FLink->OnDataChange = [this] { DataChange(); };
  FLink->OnActiveChange = [this] { DataChange(); };
  // Qt sends activated only for a choice by the user, not for setCurrentIndex, so DataChange can
  // move the selection without writing to the field.
  connect(this, qOverload<int>(&QComboBox::activated), this, Guarded([this](int I) { Escolhido(I); }));
  Recarrega();
}

// The link's callbacks call DataChange on this object, so the link is detached while the combo is
// still whole.
TPcnComboLista::~TPcnComboLista() { FLink->Detach(); }

void TPcnComboLista::SetDataSource(TDataSource* Fonte, const QString& Campo)
{
  FLink->SetDataSource(Fonte);
  FLink->SetFieldName(Campo);
  DataChange();
}

TField* TPcnComboLista::Field() const { return FLink->Field(); }

void TPcnComboLista::Recarrega()
{
  // The rollback restores the previous value rather than false, so the nested DataChange leaves
  // the flag up until this method ends.
  const QScopedValueRollback setting(FSetting, true);
  clear();
  if (FLista && FLista->Active()) {
    // Reading the list moves the cursor of a dataset that belongs to someone else; the bookmark
    // puts it back.
    const TBookmark b = FLista->GetBookmark();
    for (FLista->First(); !FLista->Eof(); FLista->Next())
      addItem(FLista->FieldByName(FCampoDescricao)->AsString(), FLista->FieldByName(FCampoCodigo)->Value());
    if (FLista->BookmarkValid(b))
      FLista->GotoBookmark(b);
  }
  DataChange();
}

QVariant TPcnComboLista::Codigo() const { return currentIndex() >= 0 ? currentData() : QVariant(); }

void TPcnComboLista::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  int indice = -1;
  // Codes are compared as text, so a number matches the same digits in a text field. A null field
  // or a code that is not in the list gives -1, no selection; if a code occurs twice, the last
  // item wins.
  if (f && !f->IsNull())
    for (int i = 0; i < count(); ++i)
      if (itemData(i).toString() == f->AsString())
        indice = i;
  setCurrentIndex(indice);
}

void TPcnComboLista::Escolhido(int Indice)
{
  if (FSetting || !Field())
    return;
  const QVariant codigo = itemData(Indice);
  // When the dataset refuses to be edited, the combo goes back to the value the field still has.
  if (!FLink->Edit()) {
    DataChange();
    return;
  }
  // An unchanged code is not written, which spares the field a needless change event. OnCloseUp is
  // called here and in hidePopup, so its handler must bear two calls for one choice.
  if (Field()->AsString() != codigo.toString())
    Field()->SetValue(codigo);
  if (OnCloseUp)
    OnCloseUp();
}

void TPcnComboLista::focusOutEvent(QFocusEvent* Event)
{
  QComboBox::focusOutEvent(Event);
  if (OnExit && QXSLeavesControl(Event))
    QX_GUARD(OnExit());
}

void TPcnComboLista::hidePopup()
{
  QComboBox::hidePopup();
  if (OnCloseUp)
    QX_GUARD(OnCloseUp());
}

// ===========================================================================
// The dialog

namespace {

// Row fields named apart from their record field.
QString PcnNomeCampoLinha(const TParametroPecuno& P)
{
  // These two lose their first three letters: TblPermiteCancBaixaLctoBloqAlt becomes
  // PermiteCancBaixaLctoBloqAlt in the row. Creating, loading and storing all go through this
  // function; using P.Nome directly would miss the column.
  const QString nome = QString::fromLatin1(P.Nome);
  if (nome == QLatin1String("TblAtualizaLanEmOrcMesmaNat") || nome == QLatin1String("TblPermiteCancBaixaLctoBloqAlt"))
    return nome.mid(3);
  return nome;
}

// Flags of the older parameters are stored in the row as 1/0, the newer ones as true/false.
bool PcnFlagBooleana(const TParametroPecuno& P)
{
  // By number, 176 is kept as 1/0 and 177 as true/false. From 1000 on only the listed numbers are
  // true/false, so 1034 is kept as 1/0. Negative numbers are true/false as well.
  static const QList<int> booleanos = {1030, 1031, 1032, 1033, 1035};
  if (P.Id < 0 || booleanos.contains(P.Id))
    return true;
  return P.Id >= 177 && P.Id < 1000;
}

// Day zero of the dates kept as numbers in the record: 2 stands for 1 January 1900.
const QDate kPcnDataBase(1899, 12, 30);

}  // namespace

TfdParamPcn::TfdParamPcn(QWidget* Owner) : TfQXSParam(Owner), F(std::make_unique<TEstado>())
{
  setObjectName(QStringLiteral("fdParamPcn"));
  SetCaption(QStringLiteral("Parâmetros"));
  HelpContext = 5343;
  TblParam = new TQXSClientDataSet(this);
  TblParam->SetName(QStringLiteral("TblParam"));
  TblParam->LogChanges = false;
  auto tabela = [this](const char* Nome) {
    auto* t = new TQXSClientDataSet(this);
    t->SetName(QString::fromLatin1(Nome));
    // No change log is kept in these tables. GravaTabelas works out what to delete, insert or
    // update from the keys noted at loading.
    t->LogChanges = false;
    return t;
  };
  qTrbParam = tabela("qTrbParam");
  TabAutent = tabela("TabAutent");
  TabNumAutent = tabela("TabNumAutent");
  qParContDeb = tabela("qParContDeb");
  qParContCred = tabela("qParContCred");
  dsParam->SetDataSet(TblParam);
  const auto campos = [](TQXSClientDataSet* T, std::initializer_list<std::tuple<const char*, TFieldType, int>> Defs) {
    for (const auto& [nome, tipo, tamanho] : Defs)
      T->FieldDefs()->Add(QString::fromLatin1(nome), tipo, tamanho);
    T->CreateDataSet();
  };
  campos(qTrbParam, {{"CODCOLIGADA", ftSmallint, 0}, {"CODTRB", ftString, 10}});
  // CHAVEANTIGA is no column of the database table. It carries the key a row was read with, so a
  // row whose POSICAO was changed still finds its old record; null marks a new row.
  campos(TabAutent, {{"POSICAO", ftInteger, 0},
                     {"DESCRICAO", ftString, 30},
                     {"TAMANHO", ftInteger, 0},
                     {"FORMATO", ftInteger, 0},
                     {"CONTEUDO", ftString, 40},
                     {"CHAVEANTIGA", ftInteger, 0}});
  campos(TabNumAutent, {{"NUMAUTENT", ftInteger, 0}, {"TIPO", ftString, 1}, {"CHAVEANTIGA", ftInteger, 0}});
  for (TQXSClientDataSet* t : {qParContDeb, qParContCred})
    campos(t, {{"CODCOLIGADA", ftSmallint, 0},
               {"VALOR", ftSmallint, 0},
               {"TIPO", ftSmallint, 0},
               {"CODFILIAL", ftSmallint, 0},
               {"CODDEPARTAMENTO", ftString, 25},
               {"CODCCUSTO", ftString, 25},
               {"CODHISTP", ftString, 10},
               {"CODCOLCONTA", ftSmallint, 0},
               {"CODCONTA", ftString, 40},
               {"COMPLHISTORICO", ftString, 250}});
  // A row without its key cannot be posted, so none reaches the statements of GravaTabelas.
  TabAutent->FieldByName(QStringLiteral("POSICAO"))->Required = true;
  TabNumAutent->FieldByName(QStringLiteral("NUMAUTENT"))->Required = true;
  // the grids show the names of the format and the kind
  TabAutent->FieldByName(QStringLiteral("FORMATO"))->OnGetText = [](TField* C, QString& Texto, bool Exibe) {
    static const QHash<int, QString> nomes = {{0, QStringLiteral("Texto Alinhado a Esquerda")},
                                              {1, QStringLiteral("Texto Alinhado a Direita")},
                                              {2, QStringLiteral("Número Real Alinhado à Direita")},
                                              {3, QStringLiteral("Número Real Alinhado à Esquerda")},
                                              {6, QStringLiteral("Número Real 2 Casas Decimais Alinhado à Direita")}};
    // The name is given for display only. An editor gets the stored number, and a format that is
    // not in the list shows its number too.
    Texto = Exibe && !C->IsNull() ? nomes.value(C->AsInteger(), C->AsString()) : C->AsString();
  };
  TabNumAutent->FieldByName(QStringLiteral("TIPO"))->OnGetText = [](TField* C, QString& Texto, bool Exibe) {
    const QString t = C->AsString();
    Texto = !Exibe                    ? t
            : t == QLatin1String("D") ? QStringLiteral("Documento")
            : t == QLatin1String("B") ? QStringLiteral("Bobina")
                                      : t;
  };
  TabAutent->FieldByName(QStringLiteral("CHAVEANTIGA"))->Visible = false;
  TabNumAutent->FieldByName(QStringLiteral("CHAVEANTIGA"))->Visible = false;
  CriaTblParam();
  CriaListas();
  CriaPaginas();
  resize(980, 660);
}

TfdParamPcn::~TfdParamPcn() = default;

void TfdParamPcn::CriaTblParam()
{
  // Adding a descriptor to the parameter table is enough to get a column here and to have it
  // loaded and stored.
  for (const TParametroPecuno& p : TabelaParametrosPecuno()) {
    const QString nome = PcnNomeCampoLinha(p);
    TFieldType tipo = ftInteger;
    int tamanho = 0;
    switch (p.Tipo) {
    case TTipoCampoPecuno::Logico:
    case TTipoCampoPecuno::Presenca:
    // The type chosen here is looked at again when flags are loaded and stored, so those methods
    // need not repeat the rule about numbers.
    case TTipoCampoPecuno::Ausencia: tipo = PcnFlagBooleana(p) ? ftBoolean : ftSmallint; break;
    case TTipoCampoPecuno::Inteiro: tipo = ftInteger; break;
    case TTipoCampoPecuno::Curto: tipo = ftSmallint; break;
    case TTipoCampoPecuno::Texto:
      tipo = ftString;
      tamanho = qMax(p.Largura, 1);
      break;
    case TTipoCampoPecuno::Valor: tipo = ftCurrency; break;
    case TTipoCampoPecuno::Data: tipo = ftDate; break;
    }
    TblParam->FieldDefs()->Add(nome, tipo, tamanho);
  }
  TblParam->FieldDefs()->Add(QStringLiteral("CodColigada"), ftSmallint);
  TblParam->CreateDataSet();
  // The handlers go on after CreateDataSet, as the field objects do not exist before it.
  // Carregando silences them while the row is filled by the program and not by the user.
  for (int i = 0; i < TblParam->FieldCount(); ++i) {
    TField* f = TblParam->Fields(i);
    f->OnChange = [this](TField* C) {
      if (!F->Carregando)
        CampoAlterado(C);
    };
  }
  // decimal places from 0 to 4
  for (const char* nome : {"NumCasasDecimais", "NumCasasDecimaisPerc"})
    TblParam->FieldByName(QString::fromLatin1(nome))->OnValidate = [](TField* C) {
      // 0 and 4 themselves are accepted, -1 and 5 are refused, and an empty field passes.
      if (!C->IsNull() && (C->AsInteger() < 0 || C->AsInteger() > 4))
        throw Exception(QStringLiteral("O número de casas decimais deve ser um valor entre 0 e 4"));
    };
  // The rules wait for Mostrando, which DoShow raises once the pages are arranged.
  TblParam->AfterEdit = [this](TDataSet*) {
    if (F->Mostrando && !F->Carregando)
      AplicaRegrasMostra();
  };
}

TField* TfdParamPcn::Campo(const QString& Nome) const { return TblParam->FieldByName(Nome); }

bool TfdParamPcn::Editando() const { return TblParam->State() == dsEdit || TblParam->State() == dsInsert; }

void TfdParamPcn::EditaLinha()
{
  if (!Editando())
    TblParam->Edit();
}

QWidget* TfdParamPcn::Controle(const QString& Campo) const { return F->Controles.value(Campo); }
QLabel* TfdParamPcn::Rotulo(const QString& Campo) const { return F->Rotulos.value(Campo); }
QWidget* TfdParamPcn::Pagina(const QString& Caption) const { return F->Paginas.value(Caption); }
TQXSClientDataSet* TfdParamPcn::Lista(const QString& Nome) const { return F->Listas.value(Nome); }
QGroupBox* TfdParamPcn::Grupo(const QString& Caption) const { return F->Grupos.value(Caption); }

bool TfdParamPcn::PaginaVisivel(const QString& Caption) const
{
  QWidget* p = Pagina(Caption);
  // An unknown caption counts as a hidden page, so callers can ask without checking first.
  if (!p)
    return false;
  QTabWidget* tabs = F->TabsDaPagina.value(p);
  return tabs && tabs->isTabVisible(tabs->indexOf(p));
}

void TfdParamPcn::MostraPagina(const QString& Caption)
{
  QWidget* p = Pagina(Caption);
  // Works from the inside out: it selects the page in its tab widget, then the page holding that
  // widget, and so on. The loop ends at the outermost level or at an unknown caption, where the
  // lookup gives null.
  while (p) {
    QTabWidget* tabs = F->TabsDaPagina.value(p);
    if (!tabs)
      break;
    tabs->setCurrentIndex(tabs->indexOf(p));
    p = F->PaginaDasAbas.value(tabs);
  }
}

QVariantList TfdParamPcn::CodigosLista(const QString& Nome) const
{
  QVariantList out;
  TQXSClientDataSet* l = Lista(Nome);
  if (!l || !l->Active())
    return out;
  // Lists without a code column of their own on record use Codigo. The walk leaves the list
  // standing at its end.
  const QString campo = F->CampoCodigoLista.value(Nome, QStringLiteral("Codigo"));
  for (l->First(); !l->Eof(); l->Next())
    out << l->FieldByName(campo)->Value();
  return out;
}

// ---------------------------------------------------------------------------
// Creation, show, close

void TfdParamPcn::FormCreate()
{
  TfQXSParam::FormCreate();
  SetFormID(QStringLiteral("300733"));
  // Loaded anew, so that the dialog starts from the stored values. The reference r below points to
  // the shared record, not to a copy.
  PEuParam::CarregaParametrosPecuno();
  const TPECXParametros& r = *ParametrosPecuno();
  // the complement fields offered for the bank return and the days of arrears
  const auto colunas = [](const QString& Tabela, bool Texto, const QString& Atual) {
    QStringList itens;
    // The stored choice is offered first, even if the table or the column no longer exists; the
    // loop below skips its name so that it does not appear twice.
    if (!Atual.trimmed().isEmpty())
      itens << Atual;
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    if (!ExisteTabela(db, Tabela))
      return itens;
    // The query returns no row; it serves only to list the columns and their types.
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(Tabela), {});
    for (int i = 0; i < q->FieldCount(); ++i) {
      TField* f = q->Fields(i);
      const bool texto = f->DataType == ftString || f->DataType == ftFixedChar || f->DataType == ftMemo;
      const bool inteiro =
          f->DataType == ftSmallint || f->DataType == ftInteger || f->DataType == ftWord || f->DataType == ftLargeint;
      if ((Texto ? texto : inteiro) && f->FieldName != Atual)
        itens << f->FieldName;
    }
    return itens;
  };
  if (auto* c = Controle<TQXSDBComboBox>(QStringLiteral("CampoComplRetBancario")))
    c->SetItems(colunas(QStringLiteral("FLANCOMPL"), true, r.CampoComplRetBancario));
  if (auto* c = Controle<TQXSDBComboBox>(QStringLiteral("ComplDiasAtraso")))
    c->SetItems(colunas(QStringLiteral("FCFOCOMPL"), false, r.ComplDiasAtraso));
  CarregaTabelas();
  CarregaListasBanco();
  // ParametrosParaTela appends a row, so the table has to be empty first to end up with exactly
  // one.
  TblParam->EmptyDataSet();
  ParametrosParaTela();
  TblParam->First();
  MontaDefaultEvc();
  MontaTabOpc();
  // the date lists with the loaded options, so that the stored choices show
  MontaListaDatas(QStringLiteral("tblDatasDefault"), true);
  for (const char* l :
       {"tblDataConversaoBaixa", "tblDataDefaultBaixa", "tblDataContabInc", "tblDataContabBx", "tblDatasOpcionais",
        "TblDatasEstornoInc", "TblDatasEstornoBx", "tblDatasDefaultXCx", "tblDatasCustCh"})
    MontaListaDatas(QString::fromLatin1(l), false);
  MontaTabNivel2();
  // Hiding a control does not touch its field: on OK these parameters go back to the record with
  // the values they were loaded with.
  if (EhPortugal()) {
    for (const char* campo : {"UsarCPMF", "UsarIRRF", "GerarINSSAutomatico", "PermiteCEIParaCLiFor",
                              "ConsisteCategoriaCliFor", "CNPJOitoDigitosUnicos"})
      Controle(QString::fromLatin1(campo))->setVisible(false);
    Grupo(QStringLiteral("Pessoa Física"))->setVisible(false);
    PageCtrl->setTabVisible(PageCtrl->indexOf(Pagina(QStringLiteral("Impostos/Tributos"))), false);
  }
}

void TfdParamPcn::DoShow()
{
  TfQXSParam::DoShow();
  // A second show of an open dialog stops here, which keeps the page and the state the user has;
  // DoClose lowers the flag again.
  if (F->Mostrando)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor gives back the cursor on every way out, also when a step below throws.
  struct TRestaura {
    ~TRestaura()
    {
      QApplication::restoreOverrideCursor();
      qApp->setProperty("HintHidePause", 5000);
    }
  } restaura;
  MostraPagina(QStringLiteral("Lançamentos/Geral"));
  // When no one has installed the hook, a default-built record is used in place of its answer.
  const TIntegracoesColigada integ =
      IntegracoesColigada ? IntegracoesColigada(CurrentCodColigada()) : TIntegracoesColigada{};
  auto tabs = [this](const QString& P) {
    QWidget* p = Pagina(P);
    return std::make_pair(F->TabsDaPagina.value(p), p);
  };
  auto visivel = [&](const QString& P, bool V) {
    auto [t, p] = tabs(P);
    if (t)
      t->setTabVisible(t->indexOf(p), V);
  };
  Controle(QStringLiteral("ManutencaoMedulon"))->setVisible(false);
  Controle(QStringLiteral("IntegracaoQXRatium"))->setEnabled(false);
  visivel(QStringLiteral("Opcionais"), true);
  visivel(QStringLiteral("Contabilidade"), false);
  visivel(QStringLiteral("Baixa"), false);
  if (integ.IntegradoQxPecuno) {
    Controle(QStringLiteral("ManutencaoMedulon"))->setVisible(true);
    Grupo(QStringLiteral("Opções "))->setEnabled(false);
    Grupo(QStringLiteral("Usar Campos "))->setEnabled(false);
    Pagina(QStringLiteral("Valores"))->setEnabled(false);
    // Disables the controls tied to a field, except the two due-date rules. Widgets without an
    // entry in CampoDoControle, such as plain containers, are left alone.
    for (QWidget* w : Pagina(QStringLiteral("Datas"))->findChildren<QWidget*>()) {
      const QString campo = F->CampoDoControle.value(w);
      if (!campo.isEmpty() && campo != QLatin1String("AceitaVencFimSem") &&
          campo != QLatin1String("AceitaVencFimSemReceber"))
        w->setEnabled(false);
    }
  }
  // Visible with either integration. The page opened at first depends on this, since a hidden tab
  // cannot be the starting one.
  visivel(QStringLiteral("Lançamentos"), integ.IntegradoQxPecuno || integ.IntegradoQXRatium);
  if (!PaginaVisivel(QStringLiteral("Lançamentos")))
    MostraPagina(QStringLiteral("Opcionais"));
  else
    MostraPagina(QStringLiteral("Lançamentos"));
  if (PaginaVisivel(QStringLiteral("Impostos/Tributos")))
    MostraPagina(QStringLiteral("Impostos/Tributos/Geral"));
  if (PaginaVisivel(QStringLiteral("Lançamentos")))
    MostraPagina(QStringLiteral("Lançamentos"));
  // Raised before the rules run, so from here on each new edit of the row applies them again
  // through AfterEdit.
  F->Mostrando = true;
  MontaDiferencas();
  AplicaRegrasMostra();
}

void TfdParamPcn::DoClose(TCloseAction& Action)
{
  MostraPagina(QStringLiteral("Lançamentos"));
  qApp->setProperty("HintHidePause", 2500);
  F->Mostrando = false;
  TfQXSParam::DoClose(Action);
}

// ---------------------------------------------------------------------------
// Load and store

void TfdParamPcn::ParametrosParaTela()
{
  TPECXParametros& r = *ParametrosPecuno();
  // While this flag is up, filling the fields does not run CampoAlterado, which would treat the
  // loaded values as changes by the user.
  const QScopedValueRollback carregando(F->Carregando, true);
  TblParam->Append();
  Campo(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
  // a consistent export: one entry per accounting excludes grouping, and both exclude
  // the counterpart
  if (r.ContabilUmParaUm) {
    r.ExportarAgrupado = false;
    r.ExportarAgrupCredito = false;
  }
  if (r.ContabilUmParaUm || r.ExportarAgrupado || r.ExportarAgrupCredito)
    r.UsarContrapartida = false;
  for (const TParametroPecuno& p : TabelaParametrosPecuno()) {
    TField* f = Campo(PcnNomeCampoLinha(p));
    const QVariant v = ValorCampoPecuno(r, p);
    switch (p.Tipo) {
    case TTipoCampoPecuno::Logico:
    case TTipoCampoPecuno::Presenca:
    case TTipoCampoPecuno::Ausencia:
      // The column type decides the form of the value: true in a boolean column, 1 in a small
      // integer one.
      if (f->DataType == ftBoolean)
        f->SetAsBoolean(v.toBool());
      else
        f->SetAsInteger(v.toBool() ? 1 : 0);
      break;
    case TTipoCampoPecuno::Inteiro:
    case TTipoCampoPecuno::Curto: f->SetAsInteger(v.toInt()); break;
    case TTipoCampoPecuno::Texto: {
      const QString nome = QString::fromLatin1(p.Nome);
      // These three stay null when there is nothing stored, while other texts are written even if
      // empty.
      const bool soSePreenchido = nome == QLatin1String("PortaSerialImpressora") ||
                                  nome == QLatin1String("PortaSerialLeitora") ||
                                  nome == QLatin1String("AlfaNumeroRemessa");
      if (!soSePreenchido || !v.toString().isEmpty())
        f->SetAsString(v.toString());
      break;
    }
    case TTipoCampoPecuno::Valor: f->SetAsCurrency(Currency(v.toDouble())); break;
    case TTipoCampoPecuno::Data:
      // A number that rounds to 0 means no date and leaves the field null. TelaParaParametros
      // turns null back into 0, so an empty date survives the round trip.
      if (qRound64(v.toDouble()) == 0)
        f->Clear();
      else
        f->SetValue(kPcnDataBase.addDays(qint64(v.toDouble())));
      break;
    }
  }
  // the expected-settlement rule not set shows the due-date rule
  if (r.AceitaPrevFimSemReceber == -1)
    Campo(QStringLiteral("AceitaPrevFimSemReceber"))->SetAsInteger(r.AceitaVencFimSemReceber);
  if (r.AceitaPrevFimSemPagar == -1)
    Campo(QStringLiteral("AceitaPrevFimSemPagar"))->SetAsInteger(r.AceitaVencFimSem);
  // the document series without monthly capitalization leaves nothing to capitalize
  if (r.UsarSerieDocumento && !r.UsarCapMensal)
    Campo(QStringLiteral("CapitalizarIndex"))->SetAsInteger(0);
  // A snapshot for btnOKClick, which compares it with the new values to decide on the reversal
  // batch, the customer counter and the budget recalculation. The values are matched by position,
  // so keep this order in step with the members.
  F->Inicial = {r.UsarCodCFOSequencial,        r.AtualizarValorOrcAutomatico,
                r.ControlarOrcBxInc,           r.ConsiderarRatNoOrcamento,
                r.TabNivel1Orcamento,          r.TabNivel2Orcamento,
                r.TblAtualizaLanEmOrcMesmaNat, r.NumLoteEstorno};
  TblParam->Post();
  MontaDataRazao();
}

void TfdParamPcn::TelaParaParametros()
{
  TPECXParametros& r = *ParametrosPecuno();
  // The way back, field by field. Each case asks for the member pointer type that fits the
  // descriptor's kind; a descriptor whose kind and member disagree makes std::get throw.
  for (const TParametroPecuno& p : TabelaParametrosPecuno()) {
    TField* f = Campo(PcnNomeCampoLinha(p));
    switch (p.Tipo) {
    case TTipoCampoPecuno::Logico:
    case TTipoCampoPecuno::Presenca:
    case TTipoCampoPecuno::Ausencia: {
      const bool v = f->DataType == ftBoolean ? f->AsBoolean() : f->AsInteger() != 0;
      r.*std::get<bool TPECXParametros::*>(p.Campo) = v;
      break;
    }
    case TTipoCampoPecuno::Inteiro: r.*std::get<int TPECXParametros::*>(p.Campo) = f->AsInteger(); break;
    case TTipoCampoPecuno::Curto: r.*std::get<qint16 TPECXParametros::*>(p.Campo) = qint16(f->AsInteger()); break;
    case TTipoCampoPecuno::Texto:
      // Text is cut to the descriptor's width; a width of 0 means no limit.
      r.*std::get<QString TPECXParametros::*>(p.Campo) = p.Largura > 0 ? f->AsString().left(p.Largura) : f->AsString();
      break;
    case TTipoCampoPecuno::Valor: r.*std::get<double TPECXParametros::*>(p.Campo) = f->AsCurrency().ToDouble(); break;
    case TTipoCampoPecuno::Data:
      r.*std::get<double TPECXParametros::*>(p.Campo) = f->IsNull() ? 0.0 : double(kPcnDataBase.daysTo(f->AsDate()));
      break;
    }
  }
}

QString TfdParamPcn::PrioridadeBaixaParcial() const
{
  static const QStringList fixa = {QStringLiteral("Valor Original"),   QStringLiteral("Valor Opcional 1"),
                                   QStringLiteral("Valor Opcional 2"), QStringLiteral("Valor Opcional 3"),
                                   QStringLiteral("Valor Opcional 4"), QStringLiteral("Valor Opcional 5"),
                                   QStringLiteral("Valor Opcional 6"), QStringLiteral("Valor Opcional 7"),
                                   QStringLiteral("Valor Opcional 8")};
  QString out;
  // Each item adds two digits, its place in the fixed list. With Valor Opcional 1 moved above
  // Valor Original the text starts with 0100. The order of the fixed list is thus part of the
  // stored format and must not change.
  for (int i = 0; i < F->Prioridade->count(); ++i)
    out += QStringLiteral("%1").arg(fixa.indexOf(F->Prioridade->item(i)->text()), 2, 10, QLatin1Char('0'));
  return out;
}

bool TfdParamPcn::ValidaTabelasOrcamento() const
{
  const int n1 = Campo(QStringLiteral("TabNivel1Orcamento"))->AsInteger();
  const int n2 = Campo(QStringLiteral("TabNivel2Orcamento"))->AsInteger();
  // The first level must be 106 or 107. The second, 200 to 204, matters only with more than one
  // level: 106 with one level passes, 106 with two levels and a second table of 0 does not.
  if (n1 != 106 && n1 != 107)
    return false;
  return Campo(QStringLiteral("NumeroDeNiveisOrcamento"))->AsInteger() <= 1 || (n2 >= 200 && n2 <= 204);
}

// ---------------------------------------------------------------------------
// OK and cancel

// The checks that refuse an OK, all before anything is stored. False when a question was
// declined (the dialog stays open, nothing said).
void TfdParamPcn::ConsisteAntesDeGravar()
{
  // Reads the new values from the record, so TelaParaParametros has to run before it. A refusal is
  // an exception, which makes btnOKClick restore the record.
  TPECXParametros& r = *ParametrosPecuno();
  if (r.UsarIRRF)
    ConsisteParametrosIR();
  if (r.GerarINSSAutomatico)
    ConsisteParametrosINSS();
  // Asked only when the batch number is set and differs from the loaded one; otherwise the
  // question would come up at each OK.
  if (r.NumLoteEstorno > 0 && r.NumLoteEstorno != F->Inicial.NumLoteEstorno) {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("SELECT * FROM CLOTE WHERE CODCOLIGADA = :1 AND CODLOTE = :2"),
                     {CurrentCodColigada(), r.NumLoteEstorno});
    // Only noted here. The missing batch is inserted by btnOKClick inside the transaction, so that
    // it disappears again if the storing fails.
    F->CriaLote = q->IsEmpty();
    if (!F->CriaLote) {
      if (q->FieldByName(QStringLiteral("INTEGRAAPLICACAO"))->AsString() != QLatin1String("F"))
        throw Exception(QStringLiteral("Este lote não foi gerado pelo QX Pecuno."));
      if (MessageDlg(QStringLiteral("Lote já existe. Deseja utilizar esse lote?"), mtConfirmation, mbYes | mbNo) !=
          mrYes)
        throw Exception(QStringLiteral("Lote de Estorno deve ser alterado."));
    }
  }
  auto* retorno = Controle<TQXSDBComboBox>(QStringLiteral("CampoComplRetBancario"));
  const QString texto = retorno->currentText();
  // An empty text is allowed; anything typed must equal a list item, upper and lower case
  // included.
  if (!texto.isEmpty() && retorno->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    MessageDlg(QStringLiteral("Campo Complementar digitado para armazenar o código das ocorrências do retorno "
                              "bancário é inválido.\rFavor selecionar o campo na listagem."),
               mtError, mbOK);
    QXSSetFocus(retorno);
    // Abort raises the silent exception: the user has already seen the message, and the record is
    // still put back on the way out.
    Abort();
  }
}

bool TfdParamPcn::AplicaAlteracoes()
{
  TPECXParametros& r = *ParametrosPecuno();
  // With the row not in edit there is nothing to take over. The result is true, but Aplicar stays
  // false and the OK goes on with the side tables alone.
  if (!Editando())
    return true;
  // The record still holds the old size at this point, which makes it the value to compare with.
  if (Campo(QStringLiteral("TamNumeroDoc"))->AsInteger() != r.TamNumeroDoc &&
      MessageDlg(QStringLiteral("ATENÇÃO! Ao alterar o tamanho do número do documento, algumas operações  poderão "
                                "ficar indisponíveis para os lançamentos já cadastrados. Confirma alteração?"),
                 mtConfirmation, mbYes | mbNo) != mrYes) {
    QXSSetFocus(Controle(QStringLiteral("TamNumeroDoc")));
    return false;
  }
  try {
    EditaLinha();
    // The order of the priority list is no field of the row, so its text is written just before
    // the post.
    Campo(QStringLiteral("PriorBxParcial"))->SetAsString(PrioridadeBaixaParcial());
    TblParam->Post();
  } catch (const EAbort&) {
    // Caught ahead of Exception so that a silent abort does not turn into a message box.
    throw;
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtWarning, mbOK);
    return false;
  }
  F->Aplicar = true;
  return true;
}

void TfdParamPcn::btnOKClick()
{
  // A text still being typed may not have reached the field yet; moving the focus on lets the
  // control hand it over before the field is read below.
  if (auto* remessa = Controle(QStringLiteral("AlfaNumeroRemessa")); remessa && remessa->hasFocus())
    focusNextChild();
  const QString remessa = Campo(QStringLiteral("AlfaNumeroRemessa"))->AsString().trimmed();
  // With Alfa2 chosen to receive the remittance number, UsarCampoAlfaOp2 must be ticked; any other
  // text passes without a check.
  for (int n = 1; n <= 3; ++n)
    if (remessa == QStringLiteral("Alfa%1").arg(n)) {
      const QString uso = QStringLiteral("UsarCampoAlfaOp%1").arg(n);
      const bool marcado = Campo(uso)->DataType == ftBoolean ? Campo(uso)->AsBoolean() : Campo(uso)->AsInteger();
      if (!marcado)
        throw Exception(QStringLiteral("Não foi marcado o parâmetro %1, mas ele foi selecionado para receber o número "
                                       "da remessa. ")
                            .arg(uso + QLatin1Char(' ')));
    }
  if (!ValidaTabelasOrcamento())
    throw Exception(QStringLiteral("Deve ser selecionada uma tabela para o segundo Nível do Orcamento."));
  // Cleared because an earlier OK that failed may have left it set.
  F->Aplicar = false;
  if (!AplicaAlteracoes())
    return;
  // the record takes the new values only while they are checked and stored; a refusal
  // or a failure puts the record back as it was
  TPECXParametros& r = *ParametrosPecuno();
  const TPECXParametros anterior = r;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  try {
    if (F->Aplicar) {
      TelaParaParametros();
      ConsisteAntesDeGravar();
      // a new sequential customer/supplier numbering starts at 1 (the counter keeps its
      // own transaction: an unused counter harms nothing)
      static const QRegularExpression soNumeros(QStringLiteral("^#*$"));
      // The counter is created only if the option was just switched on, the mask consists of
      // nothing but # signs or is empty, and company 0 has no CODCFO counter yet. An existing
      // counter is not set back to 1.
      if (r.UsarCodCFOSequencial && !F->Inicial.UsarCodCFOSequencial && soNumeros.match(r.MascaraCliFor).hasMatch() &&
          !ExistsSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = :1 AND %3 = :2")
                         .arg(QStringLiteral("GAUTOINC"), QStringLiteral("CODAUTOINC"), QStringLiteral("CODCOLIGADA")),
                     {QStringLiteral("CODCFO"), 0}))
        QXSAutoInc()->SetValue(QStringLiteral("CODCFO"), QStringLiteral("F"), 1);
    }
    // A transaction that is already open belongs to the caller: this method then neither commits
    // nor rolls back, and just passes the exception on.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      if (F->Aplicar) {
        if (F->CriaLote && r.NumLoteEstorno > 0 && r.NumLoteEstorno != F->Inicial.NumLoteEstorno)
          ExecSQLCommand(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, INTEGRAAPLICACAO, DESCRICAO) "
                                        "VALUES (:1, :2, :3, :4)"),
                         {CurrentCodColigada(), r.NumLoteEstorno, QStringLiteral("F"),
                          QStringLiteral("Lote de Estorno do QX Pecuno")});
        GravaParametrosPecuno();
        const auto& i = F->Inicial;
        // Recalculates only when automatic updating is on and was either just switched on or had
        // one of its settings changed. It follows the storing of the parameters and shares their
        // transaction.
        if (r.AtualizarValorOrcAutomatico &&
            (!i.AtualizarValorOrcAutomatico || i.ControlarOrcBxInc != r.ControlarOrcBxInc ||
             i.ConsiderarRatNoOrcamento != r.ConsiderarRatNoOrcamento || i.TabNivel1Orcamento != r.TabNivel1Orcamento ||
             i.TabNivel2Orcamento != r.TabNivel2Orcamento ||
             i.TblAtualizaLanEmOrcMesmaNat != r.TblAtualizaLanEmOrcMesmaNat)) {
          std::unique_ptr<TOrcamento> orc = TOrcamento::Cria();
          orc->RecalculaRealizado();
        }
      }
      // Runs even when the row was not edited, since the side tables can change on their own.
      GravaTabelas();
      if (propria)
        db->Commit();
    } catch (...) {
      if (propria && db->InTransaction())
        db->Rollback();
      throw;
    }
  } catch (...) {
    r = anterior;
    // AplicaAlteracoes has already posted the row. Without a return to edit, the next OK would
    // find nothing in edit and skip the changes still shown on the screen.
    if (F->Aplicar && !Editando())
      TblParam->Edit();
    throw;
  }
  // The inherited OK comes last, so that it is reached only after everything was stored.
  TfQXSParam::btnOKClick();
}

void TfdParamPcn::btnCancelarClick()
{
  TfQXSParam::btnCancelarClick();
  // The inherited cancel comes first; this then drops rows left half edited in the side tables.
  for (TDataSet* t :
       {static_cast<TDataSet*>(TabAutent), static_cast<TDataSet*>(TabNumAutent), static_cast<TDataSet*>(qTrbParam)})
    if (t->State() == dsEdit || t->State() == dsInsert)
      t->Cancel();
}

// ---------------------------------------------------------------------------
// Tables edited beside the record

void TfdParamPcn::CarregaTabelas()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const int coligada = CurrentCodColigada();
  const auto carrega = [](TQXSClientDataSet* Destino, const QString& Sql, const QVariantList& Valores,
                          const QString& Chave) {
    Destino->EmptyDataSet();
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(Sql, Valores);
    for (; !q->Eof(); q->Next()) {
      Destino->Append();
      for (int i = 0; i < Destino->FieldCount(); ++i) {
        TField* f = Destino->Fields(i);
        // The key goes into CHAVEANTIGA as read. Other columns are matched by name, and one that
        // the query lacks stays null.
        if (f->FieldName == QLatin1String("CHAVEANTIGA"))
          f->SetValue(q->FieldByName(Chave)->Value());
        else if (TField* o = q->FindField(f->FieldName))
          f->SetValue(o->Value());
      }
      Destino->Post();
    }
    Destino->First();
  };
  carrega(qTrbParam, QStringLiteral("SELECT * FROM FTRBPARAM WHERE CODCOLIGADA=:1 ORDER BY CODTRB"), {coligada},
          QStringLiteral("CODTRB"));
  carrega(TabAutent, QStringLiteral("SELECT * FROM ECFGAUTEN ORDER BY POSICAO"), {}, QStringLiteral("POSICAO"));
  carrega(TabNumAutent, QStringLiteral("SELECT * FROM ENUMAUT ORDER BY NUMAUTENT"), {}, QStringLiteral("NUMAUTENT"));
  // The keys noted here are the only trace of rows the user deletes later; GravaTabelas compares
  // against them.
  F->AutentIniciais.clear();
  for (TabAutent->First(); !TabAutent->Eof(); TabAutent->Next())
    F->AutentIniciais << TabAutent->FieldByName(QStringLiteral("POSICAO"))->Value();
  TabAutent->First();
  F->NumAutentIniciais.clear();
  for (TabNumAutent->First(); !TabNumAutent->Eof(); TabNumAutent->Next())
    F->NumAutentIniciais << TabNumAutent->FieldByName(QStringLiteral("NUMAUTENT"))->Value();
  TabNumAutent->First();
  F->TributosIniciais.clear();
  for (qTrbParam->First(); !qTrbParam->Eof(); qTrbParam->Next())
    F->TributosIniciais << qTrbParam->FieldByName(QStringLiteral("CODTRB"))->AsString();
  qTrbParam->First();
  // TIPO 1 fills the debit list and 2 the credit list. GravaTabelas does not write these two back.
  for (auto [lista, tipo] : {std::pair{qParContDeb, 1}, std::pair{qParContCred, 2}}) {
    lista->EmptyDataSet();
    ForEachSQLRecord(QStringLiteral("SELECT * FROM FPARCONT\nWHERE CODCOLIGADA  = :1 AND\nTIPO = :2"), {coligada, tipo},
                     [lista](TDataSet* Q) {
                       lista->Append();
                       for (int i = 0; i < lista->FieldCount(); ++i)
                         if (TField* o = Q->FindField(lista->Fields(i)->FieldName))
                           lista->Fields(i)->SetValue(o->Value());
                       lista->Post();
                     });
    lista->First();
  }
}

// Writes the default tributes and the authentication layout and numbers, keyed by the
// keys they were read with, in the caller's transaction.
void TfdParamPcn::GravaTabelas()
{
  // A row still in edit is posted first, so that the comparisons below see it as the user left it.
  for (TDataSet* t :
       {static_cast<TDataSet*>(TabAutent), static_cast<TDataSet*>(TabNumAutent), static_cast<TDataSet*>(qTrbParam)})
    if (t->State() == dsEdit || t->State() == dsInsert)
      t->Post();
  const int coligada = CurrentCodColigada();
  // tributes: the list as it stands
  QStringList atuais;
  for (qTrbParam->First(); !qTrbParam->Eof(); qTrbParam->Next())
    atuais << qTrbParam->FieldByName(QStringLiteral("CODTRB"))->AsString();
  // Loaded with A and B and now holding B and C, the list deletes A, inserts C and leaves B alone.
  for (const QString& t : F->TributosIniciais)
    if (!atuais.contains(t))
      ExecSQLCommand(QStringLiteral("DELETE FROM FTRBPARAM WHERE CODCOLIGADA = :1 AND CODTRB = :2"), {coligada, t});
  for (const QString& t : atuais)
    if (!F->TributosIniciais.contains(t))
      ExecSQLCommand(QStringLiteral("INSERT INTO FTRBPARAM (CODCOLIGADA, CODTRB) VALUES (:1, :2)"), {coligada, t});
  const auto grava = [](TQXSClientDataSet* T, const QString& Tabela, const QString& Chave, const QStringList& Colunas,
                        const QVariantList& Iniciais) {
    // The old keys that rows still carry. A loaded key missing here belongs to a deleted row,
    // whereas a row that was only renumbered still has its old key.
    QVariantList mantidas;
    for (T->First(); !T->Eof(); T->Next())
      if (!T->FieldByName(QStringLiteral("CHAVEANTIGA"))->IsNull())
        mantidas << T->FieldByName(QStringLiteral("CHAVEANTIGA"))->Value();
    // Deletions go before the other statements, so that a new row can take the number of a deleted
    // one without meeting the old record.
    for (const QVariant& k : Iniciais)
      if (!mantidas.contains(k))
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE %2 = :1").arg(Tabela, Chave), {k});
    QStringList sets, marcas;
    for (int i = 0; i < Colunas.size(); ++i) {
      // For the columns NUMAUTENT and TIPO this gives NUMAUTENT = :1 and TIPO = :2 for the update,
      // and :1 and :2 for the insert.
      sets << QStringLiteral("%1 = :%2").arg(Colunas[i]).arg(i + 1);
      marcas << QStringLiteral(":%1").arg(i + 1);
    }
    for (T->First(); !T->Eof(); T->Next()) {
      QVariantList valores;
      for (const QString& c : Colunas)
        valores << T->FieldByName(c)->Value();
      const QVariant antiga = T->FieldByName(QStringLiteral("CHAVEANTIGA"))->Value();
      if (antiga.isNull())
        ExecSQLCommand(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, Colunas.join(u','), marcas.join(u',')),
            valores);
      else {
        // The old key goes last because its placeholder is numbered after the columns: with two
        // columns the condition uses :3.
        valores << antiga;
        ExecSQLCommand(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%4")
                           .arg(Tabela, sets.join(QStringLiteral(", ")), Chave)
                           .arg(Colunas.size() + 1),
                       valores);
      }
    }
  };
  grava(TabAutent, QStringLiteral("ECFGAUTEN"), QStringLiteral("POSICAO"),
        {QStringLiteral("POSICAO"), QStringLiteral("DESCRICAO"), QStringLiteral("TAMANHO"), QStringLiteral("FORMATO"),
         QStringLiteral("CONTEUDO")},
        F->AutentIniciais);
  grava(TabNumAutent, QStringLiteral("ENUMAUT"), QStringLiteral("NUMAUTENT"),
        {QStringLiteral("NUMAUTENT"), QStringLiteral("TIPO")}, F->NumAutentIniciais);
}

void TfdParamPcn::btnIncluiTributoClick()
{
  if (cTributo->currentIndex() < 0) {
    ShowMessage(QStringLiteral("É necessário selecionar um tributo."));
    return;
  }
  const QString codigo = cTributo->currentData().toString();
  // The check for a code already listed keeps GravaTabelas from inserting the same tribute twice.
  if (qTrbParam->Locate(QStringLiteral("CODTRB"), codigo)) {
    ShowMessage(QStringLiteral("Tributo já incluído."));
    return;
  }
  // Added in memory only; the database row is written on OK and never on cancel.
  qTrbParam->Append();
  qTrbParam->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  qTrbParam->FieldByName(QStringLiteral("CODTRB"))->SetAsString(codigo);
  qTrbParam->Post();
}

void TfdParamPcn::btnExcluiTributoClick()
{
  if (!qTrbParam->IsEmpty())
    qTrbParam->Delete();
}

// ---------------------------------------------------------------------------

void RegistraParamPcn()
{
  RegisterMenuTarget(QStringLiteral("TfdParamPcn"), [] {
    // The dialog has no owner. The pointer holds it while ShowModal runs and destroys it
    // afterwards, so each opening of the menu item builds a new one.
    std::unique_ptr<TfdParamPcn> dlg(CreateForm<TfdParamPcn>(nullptr));
    dlg->ShowModal();
  });
}
