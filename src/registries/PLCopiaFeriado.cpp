#include "PLCopiaFeriado.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QIntValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {

const QString kCopiaSeparador = QStringLiteral(" - ");

QDate CopiaDataDaLinha(const QListWidgetItem* Item) { return Item->data(Qt::UserRole).toDate(); }

QListWidget* CopiaLista(QWidget* Pai, const char* Nome)
{
  auto* l = new QListWidget(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return l;
}

// The target calendars in four columns of equal width, filled top to bottom.
class TCopiaListaColunas : public QListWidget {
public:
  using QListWidget::QListWidget;

protected:
  void resizeEvent(QResizeEvent* Event) override
  {
    QListWidget::resizeEvent(Event);
    setGridSize(QSize(qMax(1, viewport()->width() / 4), fontMetrics().height() + 4));
  }
};

QToolButton* CopiaSeta(QWidget* Pai, const char* Nome, const char* Texto, const char* Dica)
{
  auto* b = new QToolButton(Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(QString::fromUtf8(Texto));
  b->setToolTip(QString::fromUtf8(Dica));
  return b;
}

}  // namespace

TfdCopiaFeriado::TfdCopiaFeriado(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdCopiaFeriado"));
  SetCaption(QStringLiteral("Copiar feriados"));
  HelpContext = 30070;
  auto* v = new QVBoxLayout(this);
  lTitulo = new QLabel(QStringLiteral("Feriados do calendário: "), this);
  lTitulo->setObjectName(QStringLiteral("lTitulo"));
  v->addWidget(lTitulo);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Feriados disponíveis"), this), 0, 0);
  g->addWidget(new QLabel(QStringLiteral("Feriados a copiar"), this), 0, 2);
  lbDisponiveis = CopiaLista(this, "lbDisponiveis");
  lbCopiar = CopiaLista(this, "lbCopiar");
  g->addWidget(lbDisponiveis, 1, 0);
  g->addWidget(lbCopiar, 1, 2);
  auto* setas = new QVBoxLayout;
  btnAdicionar = CopiaSeta(this, "btnAdicionar", ">", "Adicionar feriado a lista copiar");
  btnAdicionarTodos = CopiaSeta(this, "btnAdicionarTodos", ">>", "Adicionar todos os feriados a lista copiar");
  btnRemover = CopiaSeta(this, "btnRemover", "<", "Remover feriado da lista copiar");
  btnRemoverTodos = CopiaSeta(this, "btnRemoverTodos", "<<", "Remover todos os feriados da lista copiar");
  setas->addStretch();
  for (QToolButton* b : {btnAdicionar, btnAdicionarTodos, btnRemover, btnRemoverTodos})
    setas->addWidget(b);
  setas->addStretch();
  g->addLayout(setas, 1, 1);
  v->addLayout(g);

  v->addWidget(new QLabel(QStringLiteral("Copiar feriados para os calendários:"), this));
  auto* calendarios = new QHBoxLayout;
  clbCalendarios = new TCopiaListaColunas(this);
  clbCalendarios->setObjectName(QStringLiteral("clbCalendarios"));
  clbCalendarios->setFlow(QListView::TopToBottom);
  clbCalendarios->setWrapping(true);
  clbCalendarios->setResizeMode(QListView::Adjust);
  clbCalendarios->setMaximumHeight(110);
  calendarios->addWidget(clbCalendarios, 1);
  auto* botoesLista = new QVBoxLayout;
  const auto botao = [this](QBoxLayout* L, const char* Nome, const char* Texto) {
    auto* b = new QPushButton(QString::fromUtf8(Texto), this);
    b->setObjectName(QString::fromLatin1(Nome));
    L->addWidget(b);
    return b;
  };
  btnAdicionarLista = botao(botoesLista, "btnAdicionarLista", "Adicionar a lista");
  btnRemoverLista = botao(botoesLista, "btnRemoverLista", "Remover calendario selecionado da lista");
  btnAtualizarLista = botao(botoesLista, "btnAtualizarLista", "Atualizar a lista");
  btnSelecionarTodos = botao(botoesLista, "btnSelecionarTodos", "&Selecionar Todos");
  calendarios->addLayout(botoesLista);
  v->addLayout(calendarios);

  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Ano do novo feriado:"), this));
  eAno = new QLineEdit(this);
  eAno->setObjectName(QStringLiteral("eAno"));
  eAno->setMaxLength(4);
  eAno->setValidator(new QIntValidator(0, 9999, eAno));
  eAno->setMaximumWidth(70);
  linha->addWidget(eAno);
  chkSobrescrever = new QCheckBox(QStringLiteral("Sobrescrever feriados existentes"), this);
  chkSobrescrever->setObjectName(QStringLiteral("chkSobrescrever"));
  linha->addWidget(chkSobrescrever);
  linha->addStretch();
  v->addLayout(linha);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  btnCopiar = botao(rodape, "btnCopiar", "&Copiar");
  btnCancelar = botao(rodape, "btnCancelar", "Ca&ncelar");
  btnAjuda = botao(rodape, "btnAjuda", "&Ajuda");
  v->addLayout(rodape);

  connect(btnAdicionar, &QToolButton::clicked, this, Guarded([this] { Move(lbDisponiveis, lbCopiar, false); }));
  connect(btnAdicionarTodos, &QToolButton::clicked, this, Guarded([this] { Move(lbDisponiveis, lbCopiar, true); }));
  connect(btnRemover, &QToolButton::clicked, this, Guarded([this] { Move(lbCopiar, lbDisponiveis, false); }));
  connect(btnRemoverTodos, &QToolButton::clicked, this, Guarded([this] { Move(lbCopiar, lbDisponiveis, true); }));
  connect(btnAdicionarLista, &QPushButton::clicked, this, Guarded([this] { AdicionaCalendario(); }));
  connect(btnRemoverLista, &QPushButton::clicked, this, Guarded([this] {
            delete clbCalendarios->currentItem();
            AtualizaAcoes();
          }));
  connect(btnAtualizarLista, &QPushButton::clicked, this, Guarded([this] { AtualizaLista(); }));
  connect(btnSelecionarTodos, &QPushButton::clicked, this, Guarded([this] {
            for (int i = 0; i < clbCalendarios->count(); ++i)
              clbCalendarios->item(i)->setCheckState(Qt::Checked);
          }));
  connect(btnCopiar, &QPushButton::clicked, this, Guarded([this] { acnCopiarExecute(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { close(); }));
  for (QListWidget* l : {lbDisponiveis, lbCopiar, clbCalendarios})
    connect(l, &QListWidget::itemSelectionChanged, this, Guarded([this] { AtualizaAcoes(); }));
  resize(640, 520);
}

TfdCopiaFeriado::~TfdCopiaFeriado() = default;

void TfdCopiaFeriado::FormShow()
{
  TfQXSChild::FormShow();
  TDataSet* c = dmQXSData->Calendario;
  if (Origem.isEmpty() && c->Active())
    Origem = c->FieldByName(QStringLiteral("CODIGO"))->AsString();
  AtualizaLista();
  lbDisponiveis->clear();
  lbCopiar->clear();
  auto q = OpenSQLQueryDB(dmQXSData->Calendario->Database(),
                          QStringLiteral("SELECT DIAFERIADO, NOME FROM GFERIADO WHERE CODCALENDARIO = :1 ORDER BY "
                                         "DIAFERIADO"),
                          {Origem});
  for (q->First(); !q->Eof(); q->Next()) {
    const QDate dia = q->Fields(0)->AsDateTime().date();
    auto* item =
        new QListWidgetItem(dia.toString(QStringLiteral("dd/MM/yyyy")) + kCopiaSeparador + q->Fields(1)->AsString());
    item->setData(Qt::UserRole, dia);
    lbDisponiveis->addItem(item);
  }
  if (eAno->text().trimmed().isEmpty() && lbDisponiveis->count() > 0)
    eAno->setText(QString::number(CopiaDataDaLinha(lbDisponiveis->item(0)).year()));
  lTitulo->setText(QStringLiteral("Feriados do calendário: ") + Origem);
  AtualizaAcoes();
}

void TfdCopiaFeriado::AtualizaLista()
{
  clbCalendarios->clear();
  auto q = OpenSQLQueryDB(dmQXSData->Calendario->Database(),
                          QStringLiteral("SELECT CODIGO FROM GCALEND ORDER BY CODIGO"), {});
  QStringList codigos;
  for (q->First(); !q->Eof(); q->Next())
    codigos << q->Fields(0)->AsString();
  std::sort(codigos.begin(), codigos.end());
  for (const QString& c : codigos) {
    auto* item = new QListWidgetItem(c, clbCalendarios);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  AtualizaAcoes();
}

void TfdCopiaFeriado::Move(QListWidget* De, QListWidget* Para, bool Todos)
{
  if (Todos)
    De->selectAll();
  QList<int> linhas;
  for (int i = 0; i < De->count(); ++i)
    if (De->item(i)->isSelected())
      linhas << i;
  // from the last to the first; each after the last line of an earlier date
  for (int k = linhas.size() - 1; k >= 0; --k) {
    QListWidgetItem* item = De->takeItem(linhas.at(k));
    const QDate dia = CopiaDataDaLinha(item);
    int pos = 0;
    for (int i = 0; i < Para->count(); ++i)
      if (CopiaDataDaLinha(Para->item(i)) < dia)
        pos = i + 1;
    item->setSelected(false);
    Para->insertItem(pos, item);
  }
  AtualizaAcoes();
}

void TfdCopiaFeriado::AtualizaAcoes()
{
  const bool alvos = clbCalendarios->count() > 0;
  btnAdicionarTodos->setEnabled(alvos && lbDisponiveis->count() > 0);
  btnAdicionar->setEnabled(alvos && !lbDisponiveis->selectedItems().isEmpty());
  btnRemoverTodos->setEnabled(alvos && lbCopiar->count() > 0);
  btnRemover->setEnabled(alvos && !lbCopiar->selectedItems().isEmpty());
  btnCopiar->setEnabled(alvos && lbCopiar->count() > 0);
}

void TfdCopiaFeriado::AdicionaCalendario()
{
  QString codigo;
  if (!InputQuery(QStringLiteral("Calendário"), QStringLiteral("Código:"), codigo) || codigo.trimmed().isEmpty())
    return;
  if (codigo.size() > 16)
    throw Exception(QStringLiteral("Código deve conter no máximo 16 caracteres"));
  for (int i = 0; i < clbCalendarios->count(); ++i)
    if (clbCalendarios->item(i)->text() == codigo)
      throw Exception(QStringLiteral("Calendário já existe!"));
  auto* item = new QListWidgetItem(codigo, clbCalendarios);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  AtualizaAcoes();
}

void TfdCopiaFeriado::acnCopiarExecute()
{
  TDatabase* db = dmQXSData->Feriados->Database();
  struct TAlvo {
    QString Codigo;  // as stored when the calendar exists
    bool Cria = false;
  };
  // the questions come first: no transaction waits for the user
  QList<TAlvo> alvos;
  for (int i = 0; i < clbCalendarios->count(); ++i) {
    QListWidgetItem* item = clbCalendarios->item(i);
    if (item->checkState() != Qt::Checked)
      continue;
    const QString codigo = item->text();
    TAlvo alvo{codigo, false};
    const QVariant existente =
        ExecSQLValorDB(db, QStringLiteral("SELECT CODIGO FROM GCALEND WHERE UPPER(CODIGO) = UPPER(:1)"), {codigo},
                       QVariant());
    if (existente.isNull()) {
      if (MessageDlg(QStringLiteral("Calendario %1 não existe!\rDeseja incluir?").arg(codigo), mtConfirmation,
                     mbYes | mbNo) != mrYes)
        continue;
      alvo.Cria = true;
    } else {
      alvo.Codigo = existente.toString();
    }
    if (codigo == Origem && MessageDlg(QStringLiteral("Deseja realmente copiar feriado(s) para o mesmo calendario?"),
                                       mtConfirmation, mbYes | mbNo) != mrYes)
      continue;
    alvos << alvo;
  }
  if (alvos.isEmpty()) {
    ShowMessage(QStringLiteral("Não existe(m) calendário(s) selecionado(s) para cópia!"));
    return;
  }
  const bool sobrescreve = chkSobrescrever->isChecked();
  const int ano = eAno->text().trimmed().toInt();
  try {
    db->StartTransaction();
    try {
      for (const TAlvo& alvo : alvos) {
        if (alvo.Cria)
          ExecSQLCommandDB(db, QStringLiteral("INSERT INTO GCALEND (CODIGO,NOME) VALUES (:1,:2)"),
                           {alvo.Codigo, alvo.Codigo});
        for (int i = 0; i < lbCopiar->count(); ++i) {
          const QDate dia = CopiaDataDaLinha(lbCopiar->item(i));
          const QDate novo(ano, dia.month(), dia.day());
          if (!novo.isValid())
            throw Exception(QStringLiteral("%1 não é uma data válida").arg(dia.toString(QStringLiteral("dd/MM"))));
          CopiaFeriado(alvo.Codigo, dia, novo, sobrescreve);
        }
      }
      db->Commit();
    } catch (...) {
      try {
        db->Rollback();
      } catch (...) {
      }
      throw;
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Erro na cópia de feriados!"));
  }
  FeriadosAlterados();
  ShowMessage(QStringLiteral("Feriado(s) copiado(s) com sucesso!"));
  close();
  TDataSet* c = dmQXSData->Calendario;
  if (c->Active()) {
    c->Refresh();
    c->Locate(QStringLiteral("CODIGO"), alvos.last().Codigo);
  }
}

void TfdCopiaFeriado::CopiaFeriado(const QString& Destino, const QDate& Dia, const QDate& Novo, bool Sobrescreve)
{
  TDatabase* db = dmQXSData->Feriados->Database();
  const QDateTime novo(Novo, QTime(0, 0));
  if (!Sobrescreve &&
      ExistsSQLDB(db, QStringLiteral("Select * From GFeriado Where CodCalendario = :1 AND DiaFeriado = :2"),
                  {Destino, novo}))
    return;
  auto q = OpenSQLQueryDB(db, QStringLiteral("Select * From GFeriado Where CodCalendario = :1 AND DiaFeriado = :2"),
                          {Origem, QDateTime(Dia, QTime(0, 0))});
  if (q->IsEmpty())
    return;
  TQXSCopyRecord copia(q.get(), QStringLiteral("CODCALENDARIO;DIAFERIADO"), QStringLiteral("GFERIADO"), db);
  for (q->First(); !q->Eof(); q->Next())
    copia.CopyRecord(QStringLiteral("CODCALENDARIO;DIAFERIADO"), {Destino, novo}, Sobrescreve);
}
