/*
 * Copies the cost centres below a chosen origin to the same relative place below a chosen
 * destination and logs each result in Memo. Leaving the origin list drives the form: ValidaOrigem
 * checks that the origin has lower levels, then FiltraDestinos fills the destination list with
 * codes of the same shape. btnOKClick requires a choice in both lists before it calls CopiaNiveis,
 * which first reads and sifts the rows and only then inserts them in one transaction. The queries
 * behind both lists belong to the TRAdmCCusto module, and each list item carries its company, code
 * and name, so later steps read the item and not the query.
 */
#include "RAdCopiaNivelCC.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Held in a static function object so that the dialog can be replaced. A cancelled dialog gives an
// empty name, which SpBtnSalvarClick takes as nothing to save.
std::function<QString(QWidget*)> TfdCopiaNivelCC::EscolheArquivoLog = [](QWidget* Parent) {
  QFileDialog d(Parent);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("txt"));
  d.setNameFilter(QStringLiteral("Arquivo Texto (*.txt)"));
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
};

namespace {

const QString kCopiaNivelSucesso =
    QStringLiteral("Processo finalizado com sucesso, favor verificar as informações da cópia.");
const QString kCopiaNivelEncerrado = QStringLiteral("O processo foi encerrado e a cópia não foi executada.");

QComboBox* CopiaNivelLista(QWidget* Pai, const char* Nome)
{
  auto* c = new QComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  // The drop-down is wider than the box itself, because each entry joins code, reduced code and
  // name.
  c->view()->setMinimumWidth(500);
  c->setMinimumWidth(220);
  return c;
}

}  // namespace

TfdCopiaNivelCC::TfdCopiaNivelCC(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdCopiaNivelCC"));
  SetCaption(QStringLiteral("Cópia de Centro de Custo"));
  HelpContext = 30045;
  auto* v = new QVBoxLayout(this);
  auto* gOrigem = new QGroupBox(QStringLiteral("Centro de Custo - Origem"), this);
  auto* lo = new QHBoxLayout(gOrigem);
  LookCCOrigem = CopiaNivelLista(gOrigem, "LookCCOrigem");
  lOrigem = new QLabel(gOrigem);
  lOrigem->setObjectName(QStringLiteral("lOrigem"));
  lOrigem->hide();
  lo->addWidget(LookCCOrigem);
  lo->addWidget(lOrigem, 1);
  v->addWidget(gOrigem);
  auto* gDestino = new QGroupBox(QStringLiteral("Centro de Custo - Destino"), this);
  auto* ld = new QHBoxLayout(gDestino);
  LookCCDestino = CopiaNivelLista(gDestino, "LookCCDestino");
  lDestino = new QLabel(gDestino);
  lDestino->setObjectName(QStringLiteral("lDestino"));
  lDestino->hide();
  ld->addWidget(LookCCDestino);
  ld->addWidget(lDestino, 1);
  v->addWidget(gDestino);
  BarraProgresso = new QProgressBar(this);
  BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
  BarraProgresso->setValue(0);
  v->addWidget(BarraProgresso);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(Memo, 1);
  auto* botoes = new QHBoxLayout;
  SpBtnSalvar = new QToolButton(this);
  SpBtnSalvar->setObjectName(QStringLiteral("SpBtnSalvar"));
  SpBtnSalvar->setText(QStringLiteral("Salvar"));
  SpBtnSalvar->setToolTip(QStringLiteral("Salvar Texto"));
  botoes->addWidget(SpBtnSalvar);
  botoes->addStretch();
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
  btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
  for (QPushButton* b : {btnOK, btnCancelar, btnAjuda})
    botoes->addWidget(b);
  v->addLayout(botoes);
  resize(620, 460);

  Modulo = GetDataModuleRef(Modulo);
  // The module's BeforeOpen handler for this query fills in the current company, so the list shows
  // the company that is current when the form is created.
  ReopenSQLQuery(Modulo->qCCOrigem, {});
  PreencheLista(LookCCOrigem, Modulo->qCCOrigem);

  // QComboBox has no signal for losing focus, so eventFilter watches for it. The activated signal
  // covers a pick by the user; it is not emitted by setCurrentIndex, which is why EscolheOrigem
  // and EscolheDestino call the follow-up steps themselves.
  LookCCOrigem->installEventFilter(this);
  LookCCDestino->installEventFilter(this);
  connect(LookCCOrigem, &QComboBox::activated, this, Guarded([this] { MostraDescricaoOrigem(); }));
  connect(LookCCDestino, &QComboBox::activated, this, Guarded([this] { MostraDescricaoDestino(); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(1, HelpContext); }));
  connect(SpBtnSalvar, &QToolButton::clicked, this, Guarded([this] { SpBtnSalvarClick(); }));
}

TfdCopiaNivelCC::~TfdCopiaNivelCC()
{
  // The queries are the module's and not the form's, so they are closed here, before the reference
  // is given up and Modulo can no longer be used.
  if (Modulo) {
    Modulo->qCCOrigem->Close();
    Modulo->qCCDestino->Close();
    ReleaseDataModuleRef(Modulo);
  }
}

void TfdCopiaNivelCC::showEvent(QShowEvent* Event)
{
  TfQXSForm::showEvent(Event);
  LookCCOrigem->setFocus();
}

bool TfdCopiaNivelCC::eventFilter(QObject* Watched, QEvent* Event)
{
  // Leaving the origin validates it and rebuilds the destinations, while leaving the destination
  // only refreshes its label. SaiOrigem can raise, and Qt does not support exceptions passing
  // through its event delivery, hence RunGuarded. The event is never swallowed: it goes on to the
  // base class.
  if (Event->type() == QEvent::FocusOut) {
    if (Watched == LookCCOrigem)
      RunGuarded([this] { SaiOrigem(); });
    else if (Watched == LookCCDestino)
      RunGuarded([this] { MostraDescricaoDestino(); });
  }
  return TfQXSForm::eventFilter(Watched, Event);
}

void TfdCopiaNivelCC::PreencheLista(QComboBox* Lista, TDataSet* Linhas)
{
  // Keeps index changes during the refill from reaching listeners.
  const QSignalBlocker b(Lista);
  Lista->clear();
  if (!Linhas->Active())
    return;
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    const QString codigo = Linhas->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
    const QString nome = Linhas->FieldByName(QStringLiteral("NOME"))->AsString();
    // The item data is a list with fixed positions: 0 company, 1 code, 2 name. The label,
    // validation and copy methods read it by these positions, so a change of order here must be
    // made there too.
    Lista->addItem(codigo + QStringLiteral("  ") + Linhas->FieldByName(QStringLiteral("CODREDUZIDO"))->AsString() +
                       QStringLiteral("  ") + nome,
                   QVariantList{Linhas->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), codigo, nome});
  }
  // QComboBox makes the first item added to an empty list current. Resetting to -1 leaves nothing
  // chosen, which the checks for currentIndex() < 0 depend on.
  Lista->setCurrentIndex(-1);
}

// With nothing chosen the item data is an invalid QVariant, its list is empty and value(1) yields
// an empty string, so no index check is needed.
QString TfdCopiaNivelCC::CodigoOrigem() const { return LookCCOrigem->currentData().toList().value(1).toString(); }

QString TfdCopiaNivelCC::CodigoDestino() const { return LookCCDestino->currentData().toList().value(1).toString(); }

// Returns false and leaves the selection alone when the code is not in the list. A code that is
// found but has no lower level raises from SaiOrigem instead of returning.
bool TfdCopiaNivelCC::EscolheOrigem(const QString& Codigo)
{
  for (int i = 0; i < LookCCOrigem->count(); ++i)
    if (LookCCOrigem->itemData(i).toList().value(1).toString() == Codigo) {
      LookCCOrigem->setCurrentIndex(i);
      MostraDescricaoOrigem();
      SaiOrigem();
      return true;
    }
  return false;
}

// Searches only the current destination list, which FiltraDestinos fills, so the origin has to be
// chosen first.
bool TfdCopiaNivelCC::EscolheDestino(const QString& Codigo)
{
  for (int i = 0; i < LookCCDestino->count(); ++i)
    if (LookCCDestino->itemData(i).toList().value(1).toString() == Codigo) {
      LookCCDestino->setCurrentIndex(i);
      MostraDescricaoDestino();
      return true;
    }
  return false;
}

void TfdCopiaNivelCC::MostraDescricaoOrigem()
{
  if (LookCCOrigem->currentIndex() >= 0) {
    lOrigem->setText(LookCCOrigem->currentData().toList().value(2).toString());
    lOrigem->show();
  } else {
    // Without an origin there can be no destination either, so both labels go.
    lOrigem->hide();
    lDestino->hide();
  }
}

void TfdCopiaNivelCC::MostraDescricaoDestino()
{
  if (LookCCDestino->currentIndex() >= 0) {
    lDestino->setText(LookCCDestino->currentData().toList().value(2).toString());
    lDestino->show();
  } else {
    lDestino->hide();
  }
}

void TfdCopiaNivelCC::SaiOrigem()
{
  MostraDescricaoOrigem();
  // The destinations are rebuilt only for a valid origin; ValidaOrigem either returns false or
  // raises in the other cases.
  if (ValidaOrigem())
    FiltraDestinos();
}

bool TfdCopiaNivelCC::ValidaOrigem()
{
  if (LookCCOrigem->currentIndex() < 0) {
    // The destination list depends on the origin, so it is emptied along with it.
    Modulo->qCCDestino->Close();
    LookCCDestino->clear();
    return false;
  }
  const QVariantList chave = LookCCOrigem->currentData().toList();
  FColigadaOrigem = chave.value(0).toInt();
  if (Modulo->TemGrauInferior(chave.value(1).toString()))
    return true;
  // Focus goes back to the origin before the raise, because nothing after the throw would run.
  LookCCOrigem->setFocus();
  throw Exception(QStringLiteral("O Centro de Custo não possui grau inferior portanto não pode ser copiado"));
}

// Builds a LIKE pattern in which each separator stays and each other character becomes the
// one-character wildcard. Code 1.01 gives _.__, which matches 2.03 but not 2.030 or 10.1. None of
// the separators is a LIKE wildcard, so the query needs no ESCAPE clause.
QString TfdCopiaNivelCC::MascaraNivel(const QString& Codigo)
{
  QString p;
  for (QChar c : Codigo) {
    if (EhSeparadorCodigo(c))
      p += c;
    else
      p += u'_';
  }
  return p;
}

// Codigo must begin with Origem, which is not checked here; only the length of Origem is used.
// With origin 1.01, destination 2.03 and code 1.01.005, mid(4) leaves .005 and the result is
// 2.03.005.
QString TfdCopiaNivelCC::TrocaPrefixo(const QString& Origem, const QString& Destino, const QString& Codigo)
{
  return Destino + Codigo.mid(Origem.size());
}

void TfdCopiaNivelCC::FiltraDestinos()
{
  const QVariantList chave = LookCCOrigem->currentData().toList();
  TQXSQuery* q = Modulo->qCCDestino;
  q->Close();
  // The origin itself fits its own pattern, so the last condition excludes it. The codes offered
  // have the origin's length, so none of them can lie below the origin and a copy cannot feed on
  // its own rows.
  q->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA,CODCCUSTO,NOME,CODREDUZIDO \nFROM GCCUSTO \nWHERE "
                     "CODCOLIGADA=:CODCOLIGADA \nAND (CODCCUSTO LIKE :PADRAO) \nAND (CODCCUSTO <> "
                     ":CODCCUSTO) \nORDER BY CODCCUSTO"));
  q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(chave.value(0).toInt());
  q->ParamByName(QStringLiteral("PADRAO"))->SetAsString(MascaraNivel(chave.value(1).toString()));
  q->ParamByName(QStringLiteral("CODCCUSTO"))->SetAsString(chave.value(1).toString());
  q->Open();
  PreencheLista(LookCCDestino, q);
  // The refill leaves no destination chosen, so this hides the label of the previous one.
  MostraDescricaoDestino();
}

void TfdCopiaNivelCC::btnOKClick()
{
  if (LookCCOrigem->currentIndex() < 0)
    throw Exception(
        QStringLiteral("Para efetuar a cópia do grau inferior é necessário selecionar o Centro de Custo de origem"));
  if (LookCCDestino->currentIndex() < 0)
    throw Exception(
        QStringLiteral("Para efetuar a cópia do grau inferior é necessário selecionar o Centro de Custo de destino"));
  CopiaNiveis();
}

// Needs a chosen origin, since origin.back() is not valid on an empty string; btnOKClick makes
// sure of that.
void TfdCopiaNivelCC::CopiaNiveis()
{
  const QVariantList chave = LookCCOrigem->currentData().toList();
  const int coligada = chave.value(0).toInt();
  const QString origem = chave.value(1).toString();
  const QString destino = CodigoDestino();
  const QDateTime agora = QDateTime::currentDateTime();
  // Kept apart from the memo because the error path rebuilds the log from it.
  QStringList cabecalho{QStringLiteral("Cópia de Centro de custo ") + QStringLiteral(" - ") + QStringLiteral("Data:") +
                            QStringLiteral(" ") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                            QStringLiteral("Hora:") + QStringLiteral(" ") + agora.toString(QStringLiteral("hh:mm")),
                        QStringLiteral("Origem:") + QStringLiteral(" ") + origem + QStringLiteral("   |   ") +
                            QStringLiteral("Destino:") + QStringLiteral(" ") + destino,
                        QString(54, QLatin1Char('-')), QString()};
  Memo->setPlainText(cabecalho.join(u'\n'));
  struct TLinhaCopia {
    QString Codigo;
    QVariantList Valores;
  };
  QList<TLinhaCopia> buffer;
  TDatabase* db = Modulo->CCusto->Database();
  try {
    auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA,CODCCUSTO,NOME,CODREDUZIDO,ATIVO,PERMITELANC,CAMPOLIVRE,"
                                         "CODCLASSIFICA FROM GCCUSTO WHERE CODCOLIGADA=:CODCOLIGADA AND CODCCUSTO "
                                         "LIKE :PADRAO ESCAPE '!' AND CODCCUSTO <> :CODCCUSTO ORDER BY CODCCUSTO"),
                          {coligada, PadraoComecaCom(origem), origem});
    // The rows are gathered before any further work so that their number can set the progress
    // bar's maximum.
    QList<QVariantList> linhas;
    for (; !q->Eof(); q->Next()) {
      // The prefix search alone takes in too much: for origin 1.01 it finds both 1.01.005 and
      // 1.010. At position 4 the first has a separator and is kept; the second has a 0 and is
      // skipped.
      const QString c = q->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
      // below the origin: its code and a separator (or the origin ends with one)
      if (!(EhSeparadorCodigo(origem.back()) || (c.size() > origem.size() && EhSeparadorCodigo(c.at(origem.size())))))
        continue;
      // The values keep the order of the names below, 0 for the code up to 5 for the
      // classification, and the INSERT picks them by these positions.
      QVariantList l;
      for (const char* n : {"CODCCUSTO", "NOME", "ATIVO", "PERMITELANC", "CAMPOLIVRE", "CODCLASSIFICA"})
        l << q->FieldByName(QString::fromLatin1(n))->Value();
      linhas << l;
    }
    BarraProgresso->setValue(0);
    BarraProgresso->setMaximum(int(linhas.size()));
    for (const QVariantList& l : linhas) {
      const QString codigo = l.at(0).toString();
      const QString novo = TrocaPrefixo(origem, destino, codigo);
      if (ExecSQLValorDB(db,
                         QStringLiteral("SELECT COUNT(*) FROM GCCUSTO WHERE CODCOLIGADA=:CODCOLIGADA AND CODCCUSTO "
                                        "=:CODCCUSTO"),
                         {coligada, novo}, 0)
              .toInt() == 1) {
        // A code already present in the destination is logged and left as it is; it does not stop
        // the others.
        Memo->appendPlainText(codigo + QStringLiteral(" - ") +
                              QStringLiteral("O centro de custo não foi copiado porque já existe no destino") +
                              QStringLiteral(" - ") + novo);
      } else {
        buffer.append({novo, l});
      }
      BarraProgresso->setValue(BarraProgresso->value() + 1);
    }
  } catch (...) {
    BarraProgresso->setValue(0);
    throw;
  }
  // No transaction is opened when there is nothing to insert, for example when each code already
  // exists in the destination.
  if (buffer.isEmpty()) {
    BarraProgresso->setValue(0);
    InfoDlg(kCopiaNivelSucesso);
    return;
  }
  // The inserts stand or fall together. The buffer keeps the code order of the query, so a centre
  // is inserted before those below it.
  db->StartTransaction();
  try {
    BarraProgresso->setValue(0);
    BarraProgresso->setMaximum(int(buffer.size()));
    for (const TLinhaCopia& b : buffer) {
      // Plain SQL bypasses the events of the CCusto table, so its checks and defaults do not run.
      // The reduced code therefore gets the new code here, as CCustoBeforePost does for an empty
      // one, instead of repeating the source row's.
      ExecSQLCommandDB(db,
                       QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, "
                                      "ATIVO,PERMITELANC,CAMPOLIVRE,CODCLASSIFICA) VALUES (:CODCOLIGADA, :CODCCUSTO, "
                                      ":NOME, :CODREDUZIDO, :ATIVO, :PERMITELANC, :CAMPOLIVRE, :CODCLASSIFICA)"),
                       {coligada, b.Codigo, b.Valores.at(1), b.Codigo, b.Valores.at(2), b.Valores.at(3),
                        b.Valores.at(4), b.Valores.at(5)});
      Memo->appendPlainText(b.Codigo + QStringLiteral(" - ") +
                            QStringLiteral("Centro de Custo incluído com sucesso !"));
      BarraProgresso->setValue(BarraProgresso->value() + 1);
    }
    db->Commit();
  } catch (const Exception& e) {
    db->Rollback();
    BarraProgresso->setValue(0);
    QStringList texto = cabecalho;
    texto << QStringLiteral("Erro encontrado: ") << QString(44, QLatin1Char('-')) << e.Message()
          << QString(44, QLatin1Char('-')) << kCopiaNivelEncerrado;
    // Replaces the whole log: after the rollback, the lines that reported rows as included would
    // no longer be true.
    Memo->setPlainText(texto.join(u'\n'));
    throw Exception(QStringLiteral("Erro encontrado: ") + QStringLiteral("\r") + e.Message() + QStringLiteral("\r") +
                    kCopiaNivelEncerrado);
  }
  BarraProgresso->setValue(0);
  InfoDlg(kCopiaNivelSucesso);
}

void TfdCopiaNivelCC::SpBtnSalvarClick()
{
  // An unset function counts as a cancelled choice.
  const QString arquivo = EscolheArquivoLog ? EscolheArquivoLog(this) : QString();
  if (arquivo.isEmpty())
    return;
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
  // Declared after the file, so it is destroyed first and flushes its text while the file is still
  // open.
  QTextStream s(&f);
  s << Memo->toPlainText() << "\n";
}
