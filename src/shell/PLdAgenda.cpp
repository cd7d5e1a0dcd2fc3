/*
 * Edits one appointment held in dmPlenorb->Compromisso. Part of the controls are bound to fields
 * through dsChild; the hours, the recurrence steps, the weekday boxes and the two recipient lists
 * are not, so CarregaRegistro fills them from the record and DoUpdateData writes them back.
 * Changes to those unbound controls call EditaRegistro, which puts the record into edit, while
 * FCarregando silences the handlers when the form itself sets values. AtualizaControles then
 * derives visibility and enabling from the current choices. FormCreate hooks the shared data set
 * and FormDestroy must undo that.
 */
#include "PLdAgenda.h"
#include "CadastrosShell.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Each list item carries its user's position in FUsuarios under this role. It travels with the
// item between the two lists, so FUsuarios must not be reordered or shortened while items exist.
constexpr int kUsuario = Qt::UserRole;  // index of the TUsr
// Longest text DoUpdateData stores in ENVIARPARA, counted in characters with the commas included.
constexpr int kLimiteEnviarPara = 255;

// The order matters: position i here is box cbDiaSemana[i] and character i of DIASSEMANA, with
// Segunda at 0 and Domingo at 6. The texts also form the object names of the boxes.
const char* const kDiasSemana[7] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sabado", "Domingo"};

// Steps start at 1, so a recurrence of zero days, weeks or months cannot be entered; QSpinBox also
// clamps values set from code to this range.
QSpinBox* AgendaPasso(QWidget* Pai, const char* Nome, int Maximo)
{
  auto* s = new QSpinBox(Pai);
  s->setObjectName(QString::fromLatin1(Nome));
  s->setRange(1, Maximo);
  return s;
}

TField* CampoCompromisso(const char* Nome) { return dmPlenorb->Compromisso->FieldByName(QString::fromLatin1(Nome)); }

// A null field gives an empty text, so that "no hour" stays distinct from midnight, which reads
// 00:00.
QString TextoHora(TField* F)
{
  return F->IsNull() ? QString() : F->AsDateTime().time().toString(QStringLiteral("HH:mm"));
}

void GravaHora(TField* F, const QString& Texto)
{
  const QString t = Texto.trimmed();
  // With its input mask an empty hour box reads as ":", so that counts as no hour and the field
  // becomes null.
  if (t.isEmpty() || t == QStringLiteral(":")) {
    F->Clear();
    return;
  }
  // A single H accepts both "8:05" and "08:05". A text such as "25:10" gives an invalid time and
  // raises the exception, leaving the field as it was.
  const QTime hora = QTime::fromString(t, QStringLiteral("H:mm"));
  if (!hora.isValid())
    throw Exception(QStringLiteral("'%1' não é uma hora válida").arg(t));
  // 30/12/1899 is day zero of the Delphi date format, so the value carries a time of day and no
  // date part.
  F->SetAsDateTime(QDateTime(QDate(1899, 12, 30), hora));
}

}  // namespace

TfdAgenda::TfdAgenda(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdAgenda"));
  SetCaption(QStringLiteral("Compromisso"));
  Position = poMainFormCenter;
  Tag = 100043;
  HelpContext = 30150;
  resize(560, 470);

  // Identificação
  auto* pagina = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 30150);
  auto* form = new QFormLayout(pagina);
  eDescricao = new TQXSDBEdit(pagina);
  eDescricao->setObjectName(QStringLiteral("eDescricao"));
  eDescricao->SetDataSource(dsChild);
  eDescricao->SetDataField(QStringLiteral("DESCRICAO"));
  form->addRow(QStringLiteral("Descrição:"), eDescricao);
  mmDetalhe = new TQXSDBMemo(pagina);
  mmDetalhe->setObjectName(QStringLiteral("mmDetalhe"));
  mmDetalhe->SetDataSource(dsChild);
  mmDetalhe->SetDataField(QStringLiteral("DETALHE"));
  form->addRow(QStringLiteral("Detalhe:"), mmDetalhe);
  // Creates a date editor bound to its field and adds it to the form layout; the constructor's
  // later lambdas follow the same pattern of filling a member by reference.
  auto data = [&](TQXSDBEditDate*& E, const char* Nome, const char* Campo, const char* Rotulo) {
    E = new TQXSDBEditDate(pagina);
    E->setObjectName(QString::fromLatin1(Nome));
    E->SetDataSource(dsChild);
    E->SetDataField(QString::fromLatin1(Campo));
    form->addRow(QString::fromUtf8(Rotulo), E);
  };
  data(eDataInicial, "eDataInicial", "DATAINICIAL", "Data inicial:");
  data(eDataFinal, "eDataFinal", "DATAFINAL", "Data final:");
  auto* horas = new QHBoxLayout;
  rbSemHora = new QRadioButton(QStringLiteral("Sem hora"), pagina);
  rbSemHora->setObjectName(QStringLiteral("rbSemHora"));
  rbDeterminarHora = new QRadioButton(QStringLiteral("Determinar hora"), pagina);
  rbDeterminarHora->setObjectName(QStringLiteral("rbDeterminarHora"));
  horas->addWidget(rbSemHora);
  horas->addWidget(rbDeterminarHora);
  // The hour boxes have no data source. CarregaRegistro sets their text and DoUpdateData parses
  // it, because an hour may be absent while the date is present.
  auto hora = [&](QLabel*& L, QLineEdit*& E, const char* NomeL, const char* NomeE, const char* Rotulo) {
    L = new QLabel(QString::fromUtf8(Rotulo), pagina);
    L->setObjectName(QString::fromLatin1(NomeL));
    E = new QLineEdit(pagina);
    E->setObjectName(QString::fromLatin1(NomeE));
    // The character after the semicolon is the blank shown for positions not yet typed.
    E->setInputMask(QStringLiteral("90:00; "));
    E->setMaximumWidth(60);
    horas->addWidget(L);
    horas->addWidget(E);
  };
  hora(lblHoraInicial, eHoraInicial, "lblHoraInicial", "eHoraInicial", "Hora inicial:");
  hora(lblHoraFinal, eHoraFinal, "lblHoraFinal", "eHoraFinal", "Hora final:");
  horas->addStretch(1);
  form->addRow(horas);
  cbGlobal = new TQXSDBCheckBox(pagina);
  cbGlobal->setObjectName(QStringLiteral("cbGlobal"));
  cbGlobal->SetCaption(QStringLiteral("Compromisso global"));
  // GLOBAL is stored as T or F, whereas the reminder boxes built by marca store 1 or 0.
  cbGlobal->ValueChecked = QStringLiteral("T");
  cbGlobal->ValueUnchecked = QStringLiteral("F");
  cbGlobal->SetDataSource(dsChild);
  cbGlobal->SetDataField(QStringLiteral("GLOBAL"));
  form->addRow(cbGlobal);

  // Periodicidade
  pagina = qxcad::Pagina(PageCtrl, "tsPeriodicidade", QStringLiteral("Periodicidade"), 30151);
  auto* per = new QHBoxLayout(pagina);
  rgPeriodicidade = new TQXSDBRadioGroup(pagina);
  rgPeriodicidade->setObjectName(QStringLiteral("rgPeriodicidade"));
  rgPeriodicidade->setTitle(QStringLiteral("Ocorre"));
  rgPeriodicidade->SetItems({QStringLiteral("Uma única vez"), QStringLiteral("Diariamente"),
                             QStringLiteral("Semanalmente"), QStringLiteral("Mensalmente")});
  // Values run parallel to the items and equal their indexes. AtualizaControles relies on this
  // when it compares ItemIndex with the same numbers that DoUpdateData reads from PERIODICIDADE.
  rgPeriodicidade->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  rgPeriodicidade->SetDataSource(dsChild);
  rgPeriodicidade->SetDataField(QStringLiteral("PERIODICIDADE"));
  per->addWidget(rgPeriodicidade, 0, Qt::AlignTop);
  auto* paineis = new QVBoxLayout;
  per->addLayout(paineis, 1);
  pnlDiario = new QWidget(pagina);
  pnlDiario->setObjectName(QStringLiteral("pnlDiario"));
  auto* diario = new QHBoxLayout(pnlDiario);
  seDias = AgendaPasso(pnlDiario, "seDias", 31);
  diario->addWidget(new QLabel(QStringLiteral("A cada"), pnlDiario));
  diario->addWidget(seDias);
  diario->addWidget(new QLabel(QStringLiteral("dia(s)"), pnlDiario));
  diario->addStretch(1);
  paineis->addWidget(pnlDiario);
  pnlSemanal = new QWidget(pagina);
  pnlSemanal->setObjectName(QStringLiteral("pnlSemanal"));
  auto* semanal = new QGridLayout(pnlSemanal);
  seSemanas = AgendaPasso(pnlSemanal, "seSemanas", 5);
  semanal->addWidget(new QLabel(QStringLiteral("A cada"), pnlSemanal), 0, 0);
  semanal->addWidget(seSemanas, 0, 1);
  semanal->addWidget(new QLabel(QStringLiteral("semana(s), em:"), pnlSemanal), 0, 2);
  for (int i = 0; i < 7; ++i) {
    cbDiaSemana[i] = new QCheckBox(QString::fromUtf8(kDiasSemana[i]), pnlSemanal);
    cbDiaSemana[i]->setObjectName(QStringLiteral("cb") + QString::fromUtf8(kDiasSemana[i]));
    // Three boxes a row below the heading row: Quinta (i = 3) lands in row 2, column 0, and
    // Domingo (i = 6) in row 3, column 0.
    semanal->addWidget(cbDiaSemana[i], 1 + i / 3, i % 3);
  }
  paineis->addWidget(pnlSemanal);
  pnlMensal = new QWidget(pagina);
  pnlMensal->setObjectName(QStringLiteral("pnlMensal"));
  auto* mensal = new QHBoxLayout(pnlMensal);
  seDia = AgendaPasso(pnlMensal, "seDia", 31);
  seMeses = AgendaPasso(pnlMensal, "seMeses", 12);
  mensal->addWidget(new QLabel(QStringLiteral("No dia"), pnlMensal));
  mensal->addWidget(seDia);
  mensal->addWidget(new QLabel(QStringLiteral("a cada"), pnlMensal));
  mensal->addWidget(seMeses);
  mensal->addWidget(new QLabel(QStringLiteral("mês(es)"), pnlMensal));
  mensal->addStretch(1);
  paineis->addWidget(pnlMensal);
  paineis->addStretch(1);

  // Lembrete
  pagina = qxcad::Pagina(PageCtrl, "tsLembrete", QStringLiteral("Lembrete"), 30152);
  auto* lem = new QVBoxLayout(pagina);
  auto marca = [&](TQXSDBCheckBox*& C, const char* Nome, const char* Campo, const char* Texto) {
    C = new TQXSDBCheckBox(pagina);
    C->setObjectName(QString::fromLatin1(Nome));
    C->SetCaption(QString::fromUtf8(Texto));
    C->ValueChecked = QStringLiteral("1");
    C->ValueUnchecked = QStringLiteral("0");
    C->SetDataSource(dsChild);
    C->SetDataField(QString::fromLatin1(Campo));
  };
  marca(cbAvisar, "cbAvisar", "AVISAR", "Enviar lembrete");
  lem->addWidget(cbAvisar);
  rgAvisarUsuarios = new TQXSDBRadioGroup(pagina);
  rgAvisarUsuarios->setObjectName(QStringLiteral("rgAvisarUsuarios"));
  rgAvisarUsuarios->setTitle(QStringLiteral("Enviar lembrete para:"));
  rgAvisarUsuarios->SetItems({QStringLiteral("Usuário atual"), QStringLiteral("Todos usuários do sistema"),
                              QStringLiteral("Grupo de usuários")});
  // Value 2, the group of users, is the one that makes the recipient lists usable and ENVIARPARA
  // meaningful.
  rgAvisarUsuarios->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
  rgAvisarUsuarios->SetDataSource(dsChild);
  rgAvisarUsuarios->SetDataField(QStringLiteral("AVISARUSUARIOS"));
  lem->addWidget(rgAvisarUsuarios);
  marca(cbAvisarIndColigada, "cbAvisarIndColigada", "AVISARINDCOLIGADA", "Enviar independente coligada ativa");
  lem->addWidget(cbAvisarIndColigada);
  auto* antec = new QHBoxLayout;
  eDiasAntecAviso = new TQXSDBEdit(pagina);
  eDiasAntecAviso->setObjectName(QStringLiteral("eDiasAntecAviso"));
  eDiasAntecAviso->SetDataSource(dsChild);
  eDiasAntecAviso->SetDataField(QStringLiteral("DIASANTECAVISO"));
  eDiasAntecAviso->setMaximumWidth(60);
  antec->addWidget(new QLabel(QStringLiteral("Avisar com Antecedência de"), pagina));
  antec->addWidget(eDiasAntecAviso);
  antec->addWidget(new QLabel(QStringLiteral("Dia(s)"), pagina));
  antec->addStretch(1);
  lem->addLayout(antec);
  auto* listas = new QGridLayout;
  listas->addWidget(new QLabel(QStringLiteral("Usuários disponíveis"), pagina), 0, 0);
  listas->addWidget(new QLabel(QStringLiteral("Usuários a enviar"), pagina), 0, 2);
  lbDisponiveis = new QListWidget(pagina);
  lbDisponiveis->setObjectName(QStringLiteral("lbDisponiveis"));
  lbDisponiveis->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbEnviar = new QListWidget(pagina);
  lbEnviar->setObjectName(QStringLiteral("lbEnviar"));
  lbEnviar->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* mover = new QVBoxLayout;
  mover->addStretch(1);
  btnAdiciona = AddButton(pagina, mover, "btnAdiciona", QStringLiteral(">"));
  btnRemove = AddButton(pagina, mover, "btnRemove", QStringLiteral("<"));
  mover->addStretch(1);
  listas->addWidget(lbDisponiveis, 1, 0);
  listas->addLayout(mover, 1, 1);
  listas->addWidget(lbEnviar, 1, 2);
  lem->addLayout(listas, 1);
  lem->addWidget(new QLabel(QStringLiteral("Lembrete:"), pagina));
  mmMensagem = new TQXSDBMemo(pagina);
  mmMensagem->setObjectName(QStringLiteral("mmMensagem"));
  mmMensagem->SetDataSource(dsChild);
  mmMensagem->SetDataField(QStringLiteral("MENSAGEM"));
  mmMensagem->setMaximumHeight(70);
  lem->addWidget(mmMensagem);

  // The two radio buttons exclude each other, so watching this one covers both directions.
  // Choosing "Sem hora" starts an edit explicitly, because clear() does not emit textEdited and
  // would leave the record in browse.
  connect(rbSemHora, &QRadioButton::toggled, this, Guarded([this](bool Marcado) {
            if (FCarregando)
              return;
            if (Marcado) {
              EditaRegistro();
              eHoraInicial->clear();
              eHoraFinal->clear();
            }
            AtualizaControles();
          }));
  // textEdited reports typing only, so filling the boxes with setText does not start an edit.
  for (QLineEdit* e : {eHoraInicial, eHoraFinal})
    connect(e, &QLineEdit::textEdited, this, Guarded([this] { EditaRegistro(); }));
  // valueChanged and toggled also fire when code sets the value; EditaRegistro ignores those calls
  // while FCarregando is set.
  for (QSpinBox* s : {seDias, seSemanas, seMeses, seDia})
    connect(s, &QSpinBox::valueChanged, this, Guarded([this] { EditaRegistro(); }));
  for (QCheckBox* c : cbDiaSemana)
    connect(c, &QCheckBox::toggled, this, Guarded([this] { EditaRegistro(); }));
  connect(lbDisponiveis, &QListWidget::itemSelectionChanged, this, [this] { AtualizaControles(); });
  connect(lbEnviar, &QListWidget::itemSelectionChanged, this, [this] { AtualizaControles(); });
  connect(btnAdiciona, &QPushButton::clicked, this, Guarded([this] { btnAdicionaClick(); }));
  connect(btnRemove, &QPushButton::clicked, this, Guarded([this] { btnRemoveClick(); }));
  // a deleted appointment closes the form
  SetControlOnClick(btnExcluir, [this] {
    // Reset before the click because the AfterDelete hook sets it. If no record is deleted it
    // stays false and the form remains open.
    FExcluiu = false;
    btnExcluirClick();
    if (FExcluiu) {
      // A modal form ends through its result; a non-modal one has to be closed explicitly.
      SetModalResult(mrOk);
      if (!Modal())
        Close();
    }
  });
}

TfdAgenda::~TfdAgenda() = default;

void TfdAgenda::FormCreate()
{
  TfQXSEdit::FormCreate();
  if (!dmPlenorb)
    throw Exception(QStringLiteral("O módulo de serviços não está disponível"));
  // The agenda data is activated before its data set is hooked and bound; FormDestroy makes the
  // matching DesativaAgenda call.
  dmPlenorb->AtivaAgenda();
  TDataSet* c = dmPlenorb->Compromisso;
  // The data set is shared, so its previous handler is kept, called first by the new one and put
  // back in FormDestroy.
  FAfterDelete = c->AfterDelete;
  c->AfterDelete = [this](TDataSet* D) {
    if (FAfterDelete)
      FAfterDelete(D);
    FExcluiu = true;
  };
  dsChild->SetDataSet(c);
  SetMainDataSource(dsChild);
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODUSUARIO,NOME FROM GUSUARIO ORDER BY NOME"), {});
  for (; !q->Eof(); q->Next()) {
    auto u = std::make_unique<TUsr>();
    u->Codigo = q->FieldByName(QStringLiteral("CODUSUARIO"))->AsString();
    u->Nome = q->FieldByName(QStringLiteral("NOME"))->AsString();
    auto* item = new QListWidgetItem(u->Nome.toUpper(), lbDisponiveis);
    // The index is taken before push_back, so it equals the position the user is about to occupy.
    item->setData(kUsuario, int(FUsuarios.size()));
    FUsuarios.push_back(std::move(u));
  }
  // Comes last: it needs the bound data set and the complete list of users to pick the recipients
  // from.
  CarregaRegistro();
}

void TfdAgenda::FormShow()
{
  TfQXSEdit::FormShow();
  if (CampoCompromisso("CODUSUARIO")->AsString() != UsuarioAtual.CodUsuario) {
    EnablePages(PageCtrl, true);
    // Deletion is withheld when the appointment's CODUSUARIO is not the current user.
    CanDelete = false;
    btnExcluir->setEnabled(false);
  }
  // Without the blocker, ticking rbSemHora would run its toggled handler, which starts an edit and
  // clears the hours just because the form was shown.
  const QSignalBlocker bloqueio(rbSemHora);
  const bool semHora = CampoCompromisso("HORAINICIAL")->IsNull();
  rbSemHora->setChecked(semHora);
  rbDeterminarHora->setChecked(!semHora);
  AtualizaControles();
}

// The hook captures this form, so it has to leave the shared data set before the form goes. The
// lists are emptied before FUsuarios, because their items refer to it by index.
void TfdAgenda::FormDestroy()
{
  if (dmPlenorb) {
    dmPlenorb->Compromisso->AfterDelete = FAfterDelete;
    dmPlenorb->DesativaAgenda();
  }
  lbDisponiveis->clear();
  lbEnviar->clear();
  FUsuarios.clear();
  TfQXSEdit::FormDestroy();
}

void TfdAgenda::Move(QListWidget* De, QListWidget* Para, const QList<QListWidgetItem*>& Itens)
{
  // takeItem hands over ownership and addItem gives it to the other list. The row is looked up
  // again for each item, since every removal shifts the rows after it.
  for (QListWidgetItem* i : Itens)
    Para->addItem(De->takeItem(De->row(i)));
  AtualizaControles();
}

void TfdAgenda::MoveTodosDeVolta()
{
  // The pointers are collected first because Move empties lbEnviar; moving inside the loop would
  // skip items as the count shrinks.
  QList<QListWidgetItem*> itens;
  for (int i = 0; i < lbEnviar->count(); ++i)
    itens << lbEnviar->item(i);
  Move(lbEnviar, lbDisponiveis, itens);
}

void TfdAgenda::btnAdicionaClick()
{
  EditaRegistro();
  Move(lbDisponiveis, lbEnviar, lbDisponiveis->selectedItems());
}

void TfdAgenda::btnRemoveClick()
{
  EditaRegistro();
  Move(lbEnviar, lbDisponiveis, lbEnviar->selectedItems());
}

// Starts an edit only from browse and only on an existing record. An insert or edit already
// running is left alone, and so is an empty data set.
void TfdAgenda::EditaRegistro()
{
  if (FCarregando)
    return;
  TDataSet* ds = GetDataSet();
  if (ds && ds->State() == dsBrowse && !ds->IsEmpty())
    ds->Edit();
}

void TfdAgenda::CarregaRegistro()
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active())
    return;
  // From here the changes made by the form must not count as the user's. The catch block clears
  // the flag too; otherwise one failed load would leave the handlers silent for good.
  FCarregando = true;
  try {
    // All users go back to the available list first, so the search below sees every one and no
    // recipient of the previous record remains.
    MoveTodosDeVolta();
    QStringList codigos;
    // Empty pieces are dropped: "A1, B2," gives A1 and B2, the last comma adding nothing. A code
    // that matches no user selects no item.
    for (const QString& c : CampoCompromisso("ENVIARPARA")->AsString().split(u','))
      if (!c.trimmed().isEmpty())
        codigos << c.trimmed();
    QList<QListWidgetItem*> escolhidos;
    for (int i = 0; i < lbDisponiveis->count(); ++i)
      if (codigos.contains(FUsuarios.at(lbDisponiveis->item(i)->data(kUsuario).toInt())->Codigo.trimmed()))
        escolhidos << lbDisponiveis->item(i);
    Move(lbDisponiveis, lbEnviar, escolhidos);
    const int periodicidade = CampoCompromisso("PERIODICIDADE")->AsInteger();
    // A single occurrence stores a step of 0, which the boxes cannot show, so 1 is the least.
    const int passo = std::max(1, CampoCompromisso("INCREMENTO")->AsInteger());
    // Only the box of the active recurrence takes the step. With PERIODICIDADE 2 and INCREMENTO 3,
    // seSemanas shows 3 while seDias and seMeses show 1.
    seDias->setValue(periodicidade == 1 ? passo : 1);
    seSemanas->setValue(periodicidade == 2 ? passo : 1);
    seMeses->setValue(periodicidade == 3 ? passo : 1);
    seDia->setValue(periodicidade == 3 ? CampoCompromisso("DIA")->AsInteger() : 1);
    const QString dias = CampoCompromisso("DIASSEMANA")->AsString();
    // "*.*...." ticks Segunda and Quarta. Positions past the end of a shorter text give an empty
    // string and stay unticked.
    for (int i = 0; i < 7; ++i)
      cbDiaSemana[i]->setChecked(dias.mid(i, 1) == QStringLiteral("*"));
    eHoraInicial->setText(TextoHora(CampoCompromisso("HORAINICIAL")));
    eHoraFinal->setText(TextoHora(CampoCompromisso("HORAFINAL")));
    const bool semHora = CampoCompromisso("HORAINICIAL")->IsNull();
    rbSemHora->setChecked(semHora);
    rbDeterminarHora->setChecked(!semHora);
    // Remembered so that DoDataChange can tell a real change of choice from a notice that repeats
    // the value.
    FPeriodicidade = periodicidade;
    FAvisarUsuarios = CampoCompromisso("AVISARUSUARIOS")->AsInteger();
  } catch (...) {
    FCarregando = false;
    throw;
  }
  FCarregando = false;
  AtualizaControles();
}

// Clears the steps and days of the previous recurrence so they do not carry over to the new one.
// The flag keeps these resets from acting as user input.
void TfdAgenda::PeriodicidadeMudou()
{
  FCarregando = true;
  for (QSpinBox* s : {seDias, seSemanas, seMeses, seDia})
    s->setValue(1);
  for (QCheckBox* c : cbDiaSemana)
    c->setChecked(false);
  FCarregando = false;
}

void TfdAgenda::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (FCarregando)
    return;
  if (!Field) {
    // another record: only while browsing (entering edit keeps what the user chose)
    if (GetDataSet() && GetDataSet()->State() == dsBrowse)
      CarregaRegistro();
    return;
  }
  // Resets only when the value differs from the last one seen; a repeated notice would otherwise
  // wipe the steps the user has entered.
  if (Field->FieldName.compare(QStringLiteral("PERIODICIDADE"), Qt::CaseInsensitive) == 0 &&
      Field->AsInteger() != FPeriodicidade) {
    FPeriodicidade = Field->AsInteger();
    PeriodicidadeMudou();
  }
  if (Field->FieldName.compare(QStringLiteral("AVISARUSUARIOS"), Qt::CaseInsensitive) == 0 &&
      Field->AsInteger() != FAvisarUsuarios) {
    FAvisarUsuarios = Field->AsInteger();
    // Recipients matter only for a group, so for any other audience they return to the available
    // list.
    if (FAvisarUsuarios != 2)
      MoveTodosDeVolta();
  }
  AtualizaControles();
}

void TfdAgenda::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  AtualizaControles();
}

void TfdAgenda::AtualizaControles()
{
  const bool hora = rbDeterminarHora->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblHoraInicial, lblHoraFinal, eHoraInicial, eHoraFinal})
    w->setVisible(hora);
  const bool avisar = cbAvisar->isChecked();
  rgAvisarUsuarios->setEnabled(avisar);
  cbAvisarIndColigada->setEnabled(avisar);
  eDiasAntecAviso->setEnabled(avisar);
  // The recipient lists need both the reminder switched on and the group choice; each move button
  // also needs a selection in its source list.
  const bool grupo = avisar && rgAvisarUsuarios->ItemIndex() == 2;
  lbDisponiveis->setEnabled(grupo);
  lbEnviar->setEnabled(grupo);
  btnAdiciona->setEnabled(grupo && !lbDisponiveis->selectedItems().isEmpty());
  btnRemove->setEnabled(grupo && !lbEnviar->selectedItems().isEmpty());
  // Index 0, a single occurrence, matches none of the panels, so all three are hidden.
  const int periodicidade = rgPeriodicidade->ItemIndex();
  pnlDiario->setVisible(periodicidade == 1);
  pnlSemanal->setVisible(periodicidade == 2);
  pnlMensal->setVisible(periodicidade == 3);
}

void TfdAgenda::DoUpdateData()
{
  TfQXSEdit::DoUpdateData();
  TDataSet* ds = GetDataSet();
  // The unbound controls are copied only into a record in edit or insert; in any other state
  // nothing is written.
  if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert))
    return;
  if (rbSemHora->isChecked()) {
    CampoCompromisso("HORAINICIAL")->Clear();
    CampoCompromisso("HORAFINAL")->Clear();
  } else {
    GravaHora(CampoCompromisso("HORAINICIAL"), eHoraInicial->text());
    GravaHora(CampoCompromisso("HORAFINAL"), eHoraFinal->text());
  }
  // With no reminder the audience falls back to 0, which also makes the branch below empty
  // ENVIARPARA.
  if (!cbAvisar->isChecked())
    CampoCompromisso("AVISARUSUARIOS")->SetAsInteger(0);
  TField* enviarPara = CampoCompromisso("ENVIARPARA");
  if (CampoCompromisso("AVISARUSUARIOS")->AsInteger() == 2 && lbEnviar->isEnabled()) {
    // Nobody left to choose means the group is everyone, so audience 1 replaces a list of all the
    // codes.
    if (lbDisponiveis->count() == 0) {
      ShowMessage(
          QStringLiteral("Você selecionou todos os usuários.\rAssim sendo, sua opção de \"Enviar lembrete\" foi "
                         "alterada para:\rTodos os usuários do sistema!"));
      CampoCompromisso("AVISARUSUARIOS")->SetAsInteger(1);
      enviarPara->SetAsString(QString());
    } else {
      QString texto;
      int cabem = 0;
      for (int i = 0; i < lbEnviar->count(); ++i) {
        const QString parte = FUsuarios.at(lbEnviar->item(i)->data(kUsuario).toInt())->Codigo.trimmed() + u',';
        // cabem counts the leading recipients that fit. With codes of 9 characters each part takes
        // 10: 25 parts make 250 and fit, the 26th makes 260 and does not, so cabem stays 25.
        if (texto.size() + parte.size() <= kLimiteEnviarPara)
          cabem = i + 1;
        texto += parte;
      }
      if (texto.size() > kLimiteEnviarPara) {
        texto = texto.left(kLimiteEnviarPara);
        // Cutting at 255 may split a code, so the text is shortened again to just after its last
        // comma: in the same example from 255 to 250.
        texto = texto.left(texto.lastIndexOf(u',') + 1);
        ShowMessage(
            QStringLiteral("Não foi possível registrar todos usuários selecionados.\rO limite máximo foi "
                           "superado!"));
        QList<QListWidgetItem*> sobra;
        for (int i = cabem; i < lbEnviar->count(); ++i)
          sobra << lbEnviar->item(i);
        // Those left out return to the available list, so the screen agrees with the stored text.
        Move(lbEnviar, lbDisponiveis, sobra);
      }
      enviarPara->SetAsString(texto);
    }
  } else {
    enviarPara->SetAsString(QString());
  }
  CampoCompromisso("TIPOAVISO")->SetAsInteger(CampoCompromisso("AVISAR")->AsInteger());
  const int periodicidade = CampoCompromisso("PERIODICIDADE")->AsInteger();
  TField* incremento = CampoCompromisso("INCREMENTO");
  TField* dia = CampoCompromisso("DIA");
  // Default for the recurrences that have no day of the month; only the monthly case replaces it.
  dia->SetAsInteger(1);
  switch (periodicidade) {
  case 0:
    incremento->SetAsInteger(0);
    CampoCompromisso("DIASSEMANA")->SetAsString(QString());
    break;
  case 1: incremento->SetAsInteger(seDias->value()); break;
  case 2: {
    incremento->SetAsInteger(seSemanas->value());
    // One character for each day from Segunda to Domingo, seven in all: Segunda and Quarta give
    // "*.*....", the form CarregaRegistro reads.
    QString dias;
    for (QCheckBox* c : cbDiaSemana)
      dias += c->isChecked() ? u'*' : u'.';
    CampoCompromisso("DIASSEMANA")->SetAsString(dias);
    break;
  }
  case 3:
    incremento->SetAsInteger(seMeses->value());
    dia->SetAsInteger(seDia->value());
    break;
  default: break;
  }
}
