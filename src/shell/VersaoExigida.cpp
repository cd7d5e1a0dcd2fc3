/*
 * Keeps and enforces the lowest program version a database accepts for a system.
 * ConfereVersaoExigida raises when the running program is older than GSISTEMA.VERSAOEXIGIDA, and
 * the form TfdVersaoExigida edits that same column. Both rest on VerPartes, which cuts a version
 * text into at least four parts. In the form, FormCreate loads the parts with FCarregando set, and
 * btnOKClick writes only when FAlterado says the user typed something.
 */
#include "VersaoExigida.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// Pads with empty parts up to four, so callers may index 0 to 3 freely: "12.1" gives "12", "1",
// "", "". A longer version keeps its extra parts.
QStringList VerPartes(const QString& Versao)
{
  QStringList p = Versao.trimmed().split(QLatin1Char('.'));
  while (p.size() < 4)
    p << QString();
  return p;
}
}  // namespace

// Compares part by part as numbers, not as text, so 12.1.9 is older than 12.1.10. An empty or
// non-numeric part converts to 0, which makes 12.1 equal to 12.1.0.0.
int ComparaVersao(const QString& A, const QString& B)
{
  const QStringList a = VerPartes(A);
  const QStringList b = VerPartes(B);
  for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
    const qlonglong x = i < a.size() ? a[i].trimmed().toLongLong() : 0;
    const qlonglong y = i < b.size() ? b[i].trimmed().toLongLong() : 0;
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}

// A system without a row, or with an empty required version, accepts any program. An equal version
// passes too; only an older one raises.
void ConfereVersaoExigida(TDatabase* Db, const QString& CodSistema, const QString& VersaoPrograma)
{
  const QString exigida =
      ExecSQLValorDB(Db, QStringLiteral("SELECT VERSAOEXIGIDA FROM GSISTEMA WHERE CODSISTEMA = :1"), {CodSistema}, {})
          .toString()
          .trimmed();
  if (exigida.isEmpty() || ComparaVersao(VersaoPrograma, exigida) >= 0)
    return;
  throw Exception(QStringLiteral("Esta estação usa a versão %1 do sistema, mas a base de dados exige a versão %2 "
                                 "ou posterior.\rAtualize o programa para acessar a base de dados.")
                      .arg(VersaoPrograma, exigida));
}

TfdVersaoExigida::TfdVersaoExigida(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdVersaoExigida"));
  SetCaption(QStringLiteral("Versão Exigida"));
  auto* v = new QVBoxLayout(this);
  lExplicacao = new QLabel(QStringLiteral("Este recurso permite exigir que o acesso à base de dados do PlenorbQX "
                                          "através do QXOpilan seja feita apenas por uma determinada versão."),
                           this);
  lExplicacao->setObjectName(QStringLiteral("lExplicacao"));
  lExplicacao->setWordWrap(true);
  v->addWidget(lExplicacao);
  auto* h = new QHBoxLayout;
  const auto edit = [this, h](const char* Nome, bool Habilitado) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setEnabled(Habilitado);
    // four digits: this program's release numbers ("2506") do not fit in two
    e->setMaxLength(Habilitado ? 4 : 10);
    e->setFixedWidth(56);
    if (Habilitado)
      e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    h->addWidget(e);
    return e;
  };
  cMajor = edit("cMajor", false);
  h->addWidget(new QLabel(QStringLiteral("."), this));
  cMinor = edit("cMinor", false);
  h->addWidget(new QLabel(QStringLiteral("."), this));
  cRelease = edit("cRelease", true);
  h->addWidget(new QLabel(QStringLiteral("."), this));
  cBuild = edit("cBuild", true);
  h->addStretch();
  v->addLayout(h);
  v->addStretch();
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("Cancelar"));
  v->addLayout(b);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  for (QLineEdit* e : {cRelease, cBuild})
    connect(e, &QLineEdit::textChanged, this, [this] { cReleaseChange(); });
}

void TfdVersaoExigida::FormCreate()
{
  TfQXSForm::FormCreate();
  lExplicacao->setText(lExplicacao->text().replace(QStringLiteral("QXOpilan"), QXSApplication()->GetApplicationName()));
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GSISTEMA WHERE CODSISTEMA = :1"), {QXSApplication()->GetCodSistema()});
  // Filling the edits fires textChanged just as typing does. The flag keeps cReleaseChange from
  // taking the load for a change by the user.
  FCarregando = true;
  if (!q->Eof()) {
    // Major and minor are shown from the minimum version and cannot be edited; the required
    // version supplies release and build alone.
    const QStringList minima = VerPartes(q->FieldByName(QStringLiteral("VERSAOMINIMA"))->AsString());
    cMajor->setText(minima.at(0));
    cMinor->setText(minima.at(1));
    const QString exigida = q->FieldByName(QStringLiteral("VERSAOEXIGIDA"))->AsString();
    if (!exigida.trimmed().isEmpty()) {
      const QStringList p = VerPartes(exigida);
      cRelease->setText(p.at(2));
      cBuild->setText(p.at(3));
    }
  }
  FCarregando = false;
  FAlterado = false;
}

void TfdVersaoExigida::cReleaseChange()
{
  if (!FCarregando)
    FAlterado = true;
}

void TfdVersaoExigida::btnOKClick()
{
  if (FAlterado) {
    const QString release = cRelease->text().trimmed();
    const QString build = cBuild->text().trimmed();
    // Release and build go together: both filled sets a requirement, both empty removes it, and
    // one without the other is refused before anything is written.
    if (release.isEmpty() != build.isEmpty())
      throw Exception(QStringLiteral("Todos os campos relativos ao número da versão exigida devem ser preenchidos!"));
    const QString sistema = QXSApplication()->GetCodSistema();
    if (!release.isEmpty()) {
      ExecSQLCommand(QStringLiteral("UPDATE GSISTEMA SET VERSAOEXIGIDA = :1 WHERE CODSISTEMA = :2"),
                     {QStringLiteral("%1.%2.%3.%4").arg(cMajor->text(), cMinor->text(), release, build), sistema});
    } else {
      // Answering anything but Yes returns before the modal result is set, so the form stays open
      // and the stored requirement is kept.
      if (MessageDlg(QStringLiteral("Você está removendo o controle de versão exigida.\rConfirma a operação?"),
                     mtConfirmation, mbYes | mbNo) != mrYes)
        return;
      ExecSQLCommand(QStringLiteral("UPDATE GSISTEMA SET VERSAOEXIGIDA = NULL WHERE CODSISTEMA = :1"), {sistema});
    }
  }
  SetModalResult(mrOk);
}
